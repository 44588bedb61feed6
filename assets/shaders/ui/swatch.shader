// The colour swatches of the palettes, drawn as UI images. The swatch's
// colour is the vertex colour (the image's colour), its shape the image's
// sprite ("_MainTex", a rounded tile). "_isGlitter" 1 shows the colour as
// glitter, the same look the glitter paint lays down: a metallic sheen,
// flakes of varying brightness and sparse four-pointed sparkles, fixed per
// screen pixel; 0 shows the plain colour.
#property _MainTex texture white
#property _isGlitter float 0

#pass
#blend alpha
#vertex
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_MVP;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_MVP * vec4(a_position, 1.0);
}
#fragment
uniform sampler2D _MainTex;
uniform float _isGlitter;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;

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
  float sheen = valueNoise(p / 26.0) * 0.65 + valueNoise(p / 9.0) * 0.35;
  vec3 c = base * (0.55 + 0.75 * sheen);
  vec2 cell = floor(p / 2.0);
  float tilt = hash(cell);
  c *= 0.62 + 0.7 * tilt * tilt;
  float hot = smoothstep(0.90, 0.985, hash(cell + 101.0)) * (0.5 + 0.5 * sheen);
  c = mix(c, mix(base, vec3(1.0), 0.75), hot);
  float s = max(sparkle(p, 23.0, 0.30), 0.6 * sparkle(p + 7.0, 11.0, 0.12));
  c = mix(c, vec3(1.0), s);
  return clamp(c, 0.0, 1.0);
}

void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  vec3 rgb = _isGlitter > 0.5 ? glitter(c.rgb, gl_FragCoord.xy) : c.rgb;
  fragColor = vec4(rgb, c.a);
}
