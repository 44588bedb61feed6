// The paint quad: shows the paint layer "_MainTex", opaque.
#property _MainTex texture white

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
uniform sampler2D _MainTex;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(_MainTex, v_uv).rgb, 1.0);
}
