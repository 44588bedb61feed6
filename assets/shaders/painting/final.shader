// The finished artwork: a full-target pass that needs no source image. It
// reads the paint layer "_PaintTex" and the outline layer "_OutlineTex" and
// keeps, channel by channel, the darker of the two, so every line of the
// picture lies on top of the paint, opaque.
#property _PaintTex texture white
#property _OutlineTex texture white

#pass
#vertex
in vec3 a_position;
in vec2 a_uv;
uniform mat4 u_MVP;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = u_MVP * vec4(a_position, 1.0);
}
#fragment
uniform sampler2D _PaintTex;
uniform sampler2D _OutlineTex;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec3 paint = texture(_PaintTex, v_uv).rgb;
  vec3 line = texture(_OutlineTex, v_uv).rgb;
  fragColor = vec4(min(paint, line), 1.0);
}
