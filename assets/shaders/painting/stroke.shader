// The stroke material. Pass 0 is drawn over rectangles of rows in the paint
// layer's pixel space (0..w, 0..h) and decides, for each covered pixel, what the
// current tool lays down there:
//   - only inside the region mask "_MaskTex" (red 1 in the region: a
//     single-channel mask) and
//     within "_Rad" texels of the segment "_From" -> "_To" (texel space,
//     "_Size" = (w, h)), with a one-texel soft edge;
//   - "_PlayMode" 0: glitter of "_Color" (a metallic sheen, fine flakes of
//     varying brightness and sparse four-pointed sparkles, fixed per
//     position so that repainting a place gives the same glitter);
//     1: plain "_Color"; 2: the whole sticker "_BrushTex", upright, centred
//     on "_FirstPos" and "_StickerSize" texels wide and high, alpha blended
//     (clipped by the region mask alone, not by "_Rad"); 4: the pattern
//     "_PatterneTex" tiled "_PatternTile" texels across (0: at its own
//     texel size), its height in the image's proportions;
//   - the paint is multiplied by the lightness of the outline layer
//     "_OutlineTex", so the light anti-aliased edge pixels of a line (which
//     belong to the region) stay a smooth dark edge instead of being
//     painted over.
#property _MaskTex texture clear
#property _OutlineTex texture white
#property _BrushTex texture clear
#property _PatterneTex texture white
#property _From vector 0 0 0 0
#property _To vector 0 0 0 0
#property _FirstPos vector 0 0 0 0
#property _Color vector 1 1 1 1
#property _Size vector 1 1 0 0
#property _Rad float 12
#property _StickerSize vector 60 60 0 0
#property _PatternTile float 0
#property _PlayMode float 0

#pass
#blend alpha
#vertex
in vec3 a_position;
in vec4 a_color;
uniform mat4 u_MVP;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_MVP * vec4(a_position, 1.0);
}
#fragment
uniform sampler2D _MaskTex;
uniform sampler2D _OutlineTex;
uniform sampler2D _BrushTex;
uniform sampler2D _PatterneTex;
uniform vec4 _PatterneTex_TexelSize;
uniform vec4 _From;
uniform vec4 _To;
uniform vec4 _Color;
uniform vec4 _Size;
uniform vec4 _FirstPos;
uniform float _Rad;
uniform vec4 _StickerSize;
uniform float _PatternTile;
uniform float _PlayMode;
in vec4 v_color;
out vec4 fragColor;

// A hash of a cell to 0..1, stable across GPUs (integer arithmetic).
float hash(vec2 cell) {
  uvec2 q = uvec2(ivec2(cell) + 32768);
  uint h = q.x * 1597334677u ^ q.y * 3812015801u;
  h = (h ^ (h >> 16u)) * 2246822519u;
  h ^= h >> 13u;
  return float(h & 0x00ffffffu) / 16777215.0;
}

float valueNoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}

// Distance from p to the segment a-b.
float segmentDistance(vec2 p, vec2 a, vec2 b) {
  vec2 ab = b - a;
  float len2 = dot(ab, ab);
  float t = len2 > 0.0 ? clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return length(p - (a + t * ab));
}

// One four-pointed sparkle per cell of `cellSize` texels, in a share of the
// cells: two thin crossed rays that fade toward their tips and a small core.
float sparkle(vec2 p, float cellSize, float share) {
  vec2 cell = floor(p / cellSize);
  if (hash(cell + 17.0) > share) return 0.0;
  vec2 centre = (cell + 0.2 + 0.6 * vec2(hash(cell + 3.0), hash(cell + 7.0))) * cellSize;
  float len = cellSize * (0.18 + 0.22 * hash(cell + 11.0));
  vec2 d = abs(p - centre);
  float rayX = max(0.0, 1.0 - d.x / len) * exp(-d.y * 1.6);
  float rayY = max(0.0, 1.0 - d.y / len) * exp(-d.x * 1.6);
  float core = exp(-dot(d, d) * 0.35);
  return clamp(pow(rayX, 1.5) + pow(rayY, 1.5) + core, 0.0, 1.0);
}

vec3 glitter(vec3 base, vec2 p) {
  // Sheen: broad soft bands of light and shade, as on a curved metal foil.
  float sheen = valueNoise(p / 26.0) * 0.65 + valueNoise(p / 9.0) * 0.35;
  vec3 c = base * (0.55 + 0.75 * sheen);
  // Flakes: 2x2-texel cells, each tilted its own way, so each catches the
  // light at its own strength; a few are dark, a few flash almost white.
  vec2 cell = floor(p / 2.0);
  float tilt = hash(cell);
  float facet = 0.62 + 0.7 * tilt * tilt;
  c *= facet;
  float hot = smoothstep(0.90, 0.985, hash(cell + 101.0)) * (0.5 + 0.5 * sheen);
  c = mix(c, mix(base, vec3(1.0), 0.75), hot);
  // Sparse sparkles on a coarse grid and fainter ones on a finer grid.
  float s = max(sparkle(p, 23.0, 0.30), 0.6 * sparkle(p + 7.0, 11.0, 0.12));
  c = mix(c, vec3(1.0), s);
  return clamp(c, 0.0, 1.0);
}

// The pattern at page position p. A tile drawn smaller than its image
// averages four samples over the pixel, so that thin lines and small dots
// of the image do not break up.
vec3 pattern(vec2 p) {
  vec2 image = max(_PatterneTex_TexelSize.zw, vec2(1.0));
  vec2 tile = _PatternTile > 0.0 ? vec2(_PatternTile, _PatternTile * image.y / image.x) : image;
  if (tile.x >= image.x) return texture(_PatterneTex, fract(p / tile)).rgb;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2(float(i & 1), float(i >> 1)) * 0.5 - 0.25;
    sum += texture(_PatterneTex, fract((p + o) / tile)).rgb;
  }
  return sum * 0.25;
}

void main() {
  vec2 p = gl_FragCoord.xy;
  vec2 uv = p / _Size.xy;
  if (texture(_MaskTex, uv).r < 0.5) discard;
  vec3 line = texture(_OutlineTex, uv).rgb;
  float lightness = dot(line, vec3(0.299, 0.587, 0.114));
  vec4 paint;
  float edge = 1.0;
  if (_PlayMode > 1.5 && _PlayMode < 3.0) {
    // A sticker: its own rectangle, not the brush's disc.
    vec2 s = (p - _FirstPos.xy) / max(_StickerSize.xy, vec2(1.0)) + 0.5;
    if (any(lessThan(s, vec2(0.0))) || any(greaterThan(s, vec2(1.0)))) discard;
    paint = texture(_BrushTex, s);
  } else {
    edge = clamp(_Rad + 0.5 - segmentDistance(p, _From.xy, _To.xy), 0.0, 1.0);
    if (edge <= 0.0) discard;
    if (_PlayMode < 0.5) paint = vec4(glitter(_Color.rgb, p), 1.0);
    else if (_PlayMode < 1.5) paint = vec4(_Color.rgb, 1.0);
    else paint = vec4(pattern(p), 1.0);
  }
  float a = paint.a * edge;
  if (a < 0.004) discard;
  fragColor = vec4(paint.rgb * lightness, a);
}
