// The engine's immediate-mode material: the vertex colour, written as is.
#pass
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
in vec4 v_color;
out vec4 fragColor;
void main() {
  fragColor = v_color;
}
