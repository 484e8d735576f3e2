#version 330 core
in vec4 position;
in vec2 uv;
in vec4 color;
uniform mat4 transform;
uniform vec4 ucolor;
out vec2 vUV;
out vec4 vColor;
void main()
{
    gl_Position = transform * position;
    vUV = uv;
    vColor = color * ucolor;
}
