#version 330 core
// Vertex colours are premultiplied and already carry the prop's colour, and positions arrive
// in clip space; "transform" and "ucolor" are bound to the identity and opaque white, so the
// classic form below draws the same.
in vec4 position;
in vec4 color;
uniform mat4 transform;
uniform vec4 ucolor;
out vec4 vColor;
void main()
{
    gl_Position = transform * position;
    vColor = color * ucolor;
}
