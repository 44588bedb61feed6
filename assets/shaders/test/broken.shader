// Test material whose fragment stage does not compile (line 15).
#pass
#vertex
in vec3 a_position;
uniform mat4 u_MVP;
void main() {
  gl_Position = u_MVP * vec4(a_position, 1.0);
}
#fragment
out vec4 fragColor;
void main() {
  fragColor = vec4(1.0);

  // an undeclared name:
  fragColor = undeclared_colour;
}
