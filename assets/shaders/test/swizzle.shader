// Test material: pass 0 swaps red and blue, pass 1 multiplies by _Color.
// Pass 1 has no #vertex section and reuses pass 0's.
#property _MainTex texture white
#property _Color vector 1 1 1 1
#property _Gain float 0.5

#common
uniform sampler2D _MainTex;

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
in vec2 v_uv;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv).bgra;
}

#pass
#fragment
uniform vec4 _Color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv) * _Color;
}
