#version 330 core
// The texel's luminance; texels are premultiplied, so the grey stays premultiplied too.
uniform sampler2D texture0;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main()
{
    vec4 c = texture(texture0, vUV);
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(y, y, y, c.a) * vColor;
}
