// The engine's textured quads in one draw for up to eight textures: the
// look of engine/quad (the texture times the vertex colour, alpha blended),
// with the texture each vertex takes chosen by its slot (a_slot, 0..7).
// The frame recording draws neighbouring quads of different textures with it.
#property _Tex0 texture white
#property _Tex1 texture white
#property _Tex2 texture white
#property _Tex3 texture white
#property _Tex4 texture white
#property _Tex5 texture white
#property _Tex6 texture white
#property _Tex7 texture white

#pass
#blend alpha
#vertex
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
in float a_slot;
uniform mat4 u_MVP;
out vec2 v_uv;
out vec4 v_color;
flat out int v_slot;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_slot = int(a_slot + 0.5);
  gl_Position = u_MVP * vec4(a_position, 1.0);
}
#fragment
uniform sampler2D _Tex0;
uniform sampler2D _Tex1;
uniform sampler2D _Tex2;
uniform sampler2D _Tex3;
uniform sampler2D _Tex4;
uniform sampler2D _Tex5;
uniform sampler2D _Tex6;
uniform sampler2D _Tex7;
in vec2 v_uv;
in vec4 v_color;
flat in int v_slot;
out vec4 fragColor;
// The slot is the same across a triangle, so each branch samples as the
// single-texture quad does.
vec4 SlotTexture() {
  if (v_slot == 0) return texture(_Tex0, v_uv);
  if (v_slot == 1) return texture(_Tex1, v_uv);
  if (v_slot == 2) return texture(_Tex2, v_uv);
  if (v_slot == 3) return texture(_Tex3, v_uv);
  if (v_slot == 4) return texture(_Tex4, v_uv);
  if (v_slot == 5) return texture(_Tex5, v_uv);
  if (v_slot == 6) return texture(_Tex6, v_uv);
  return texture(_Tex7, v_uv);
}
void main() {
  fragColor = SlotTexture() * v_color;
}
