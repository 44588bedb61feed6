// The engine's textured quad: _MainTex times the vertex colour, alpha blended.
#property _MainTex texture white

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
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv) * v_color;
}
