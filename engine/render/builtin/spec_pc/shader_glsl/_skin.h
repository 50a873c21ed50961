// Skinning by up to eight bones: the palette holds 3 x 4 row-major matrices,
// three rows a bone.
uniform vec4 boneMtx[360];
IN vec4 aBlendWght;
IN vec4 aBlendWght2;
IN ivec4 aBlendIndex;
IN ivec4 aBlendIndex2;

mat4 boneMatrix(int bone)
{
    int r = bone * 3;
    // Rows become columns: GLSL matrices are column-major.
    return transpose(mat4(boneMtx[r], boneMtx[r + 1], boneMtx[r + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}

mat4 skinMatrix()
{
    mat4 m = mat4(0.0);
    for (int i = 0; i < 4; ++i) {
        m += boneMatrix(aBlendIndex[i]) * aBlendWght[i];
        m += boneMatrix(aBlendIndex2[i]) * aBlendWght2[i];
    }
    return m;
}
