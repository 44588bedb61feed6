// A button image that can be greyed out: "_EffectAmount" 0 shows the image
// as it is (times the vertex colour), 1 shows it desaturated and dimmed,
// values between blend the two.
#property _MainTex texture white
#property _EffectAmount float 0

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
uniform float _EffectAmount;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  vec3 greyed = vec3(grey) * 0.6 + 0.15;
  float e = clamp(_EffectAmount, 0.0, 1.0);
  fragColor = vec4(mix(c.rgb, greyed, e), c.a * mix(1.0, 0.75, e));
}
