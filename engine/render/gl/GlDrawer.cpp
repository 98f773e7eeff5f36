/*
 * Draws a frame with OpenGL 3.3: terrains and meshes with lights and fog, then additive particles,
 * then the UI as textured quads and baked text. Init must succeed, with a GL context current,
 * before Draw is called; it builds the three shader programs, the streaming buffers, the white
 * texture and the font texture. Shapes, meshes, terrains and textures are uploaded when first
 * drawn and kept in maps in Drawer::Impl until the destructor releases them. Each pass sets the GL
 * state it depends on, because the pass before leaves its own behind. PNG reading, which textures
 * use, and PNG writing are here as well, next to the pixel read-back.
 */
#include "engine/render/gl/GlDrawer.h"

// Has to come before the GL headers, which declare the newer functions only when it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/gl/FontAtlas.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG   // textures are PNG files; the other decoders would only widen what a bad file can reach
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine::Gl {

namespace {

// Must equal the length of the light arrays in the scene fragment shader, where the number 8 is
// written out.
constexpr int MaxLights = 8;

// Position, normal, texture coordinate and a vertex colour (terrain layers tint through it).
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    // White leaves the item's colour unchanged. The built-in shapes and FromMesh leave this field
    // out and rely on the default.
    Vec4 color{1};
};

// The attribute locations must match those Upload sets. Normals go through the inverse transpose
// of the model matrix, so that they stay perpendicular to the surface when an item is scaled
// unevenly.
const char* const SceneVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * uView * world;
}
)";

// Point and spot light falls off with the square of the remaining range: with range 10, a surface
// 5 away gets 0.25. A spot also fades in from the edge of its cone over a fifth of the way to full
// cosine. Fog is the exponential of a square: density 0.02 at distance 50 leaves about 37% of the
// surface colour. Alpha comes from the base colour alone.
const char* const SceneFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform int uLightType[8];     // 0 spot, 1 directional, 2 point
uniform vec3 uLightPosition[8];
uniform vec3 uLightDirection[8];
uniform vec3 uLightColor[8];
uniform float uLightRange[8];
uniform float uLightCosCone[8];
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight;
        float attenuation = 1.0;
        if (uLightType[i] == 1) {
            toLight = -uLightDirection[i];
        } else {
            vec3 d = uLightPosition[i] - vWorld;
            float dist = length(d);
            toLight = d / max(dist, 0.0001);
            float r = max(uLightRange[i], 0.0001);
            attenuation = clamp(1.0 - dist / r, 0.0, 1.0);
            attenuation *= attenuation;
            if (uLightType[i] == 0) {
                float c = dot(-toLight, normalize(uLightDirection[i]));
                attenuation *= smoothstep(uLightCosCone[i], mix(uLightCosCone[i], 1.0, 0.2), c);
            }
        }
        // Both faces are lit: the level's planes and boxes are seen from either side.
        float lambert = abs(dot(n, normalize(toLight)));
        light += uLightColor[i] * lambert * attenuation;
    }
    vec3 color = base.rgb * light;
    float dist = length(uCamera - vWorld);
    float fog = exp(-pow(uFogDensity * dist, 2.0));
    fragColor = vec4(mix(uFogColor, color, clamp(fog, 0.0, 1.0)), base.a);
}
)";

// Turns a world size into pixels by way of the projection and the depth. Size 0.5 at depth 10,
// with a projection factor of 1 and a viewport 800 high, gives 20 pixels. The lower bounds keep a
// point at least one pixel wide and avoid dividing by zero at the camera.
const char* const ParticleVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSize;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uViewportHeight;
out vec4 vColor;
void main() {
    vec4 view = uView * vec4(aPosition, 1.0);
    gl_Position = uProjection * view;
    gl_PointSize = max(1.0, aSize * uProjection[1][1] * uViewportHeight * 0.5 / max(-view.z, 0.01));
    vColor = aColor;
}
)";

// Makes a round spot out of the square point: full strength at the centre, 0.75 halfway to the
// edge, and nothing from the edge out to the corners.
const char* const ParticleFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 p = gl_PointCoord * 2.0 - 1.0;
    float fade = clamp(1.0 - dot(p, p), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * fade);
}
)";

// Maps pixels to clip space and turns y over, as UI coordinates run downwards. On an 800 by 600
// screen, (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
const char* const UiVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// The font texture has one channel, so for text the red value is coverage that scales only the
// alpha. Other quads multiply all four channels of the texture by the vertex colour.
const char* const UiFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Returns 0 on failure, with the shader already deleted. The log is cut to the size of the buffer,
// and `error` may be null.
GLuint Compile(GLenum kind, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = std::string("shader does not compile: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string* error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    // Skipped when the vertex shader failed, so its error text is kept and both failures leave
    // through the same branch.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = std::string("shaders do not link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// ---- built-in shapes

void AddQuad(std::vector<Vertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // The corners go round the quad in order and are split along the diagonal from a to c. The
    // texture runs from (0, 0) at a to (1, 1) at c.
    const Vertex va{a, n, {0, 0}}, vb{b, n, {1, 0}}, vc{c, n, {1, 1}}, vd{d, n, {0, 1}};
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

// Six faces of six vertices. For axis 0 and s = 1 the normal is +x, the face centre is at x 0.5,
// and u and w span half a unit along y and z.
std::vector<Vertex> Cube() {
    std::vector<Vertex> v;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), w(0);
            n[axis] = s;
            u[(axis + 1) % 3] = h;
            w[(axis + 2) % 3] = h;
            const Vec3 c = n * h;
            AddQuad(v, c - u - w, c + u - w, c + u + w, c - u + w, n);
        }
    return v;
}

// A surface of revolution about y: radius and height per ring, from the bottom up.
std::vector<Vertex> Revolve(const std::vector<Vec2>& profile, int segments) {
    std::vector<Vertex> v;
    // Joins each ring to the next, so a profile of n rings gives n - 1 bands and a profile with
    // fewer than two gives nothing.
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2 * Math::Pi * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = 2 * Math::Pi * static_cast<float>(s + 1) / static_cast<float>(segments);
            auto point = [&](std::size_t ring, float a) {
                return Vec3(std::cos(a) * profile[ring].x, profile[ring].y, std::sin(a) * profile[ring].x);
            };
            const Vec3 p00 = point(r, a0), p01 = point(r, a1), p10 = point(r + 1, a0), p11 = point(r + 1, a1);
            // Where the lower ring has radius zero, p00 and p01 coincide and both cross products
            // vanish; the y axis then stands in, so that normalize is not given a zero vector. The
            // scene shader uses the absolute value of the dot product, so the sign of a normal
            // does not affect the lighting.
            Vec3 n = glm::cross(p10 - p00, p01 - p00);
            if (glm::length(n) < 1e-6f) n = glm::cross(p11 - p01, p00 - p01);
            n = glm::length(n) > 1e-6f ? glm::normalize(n) : Vec3(0, 1, 0);
            AddQuad(v, p00, p01, p11, p10, -n);
        }
    }
    return v;
}

// Thirteen rings from pole to pole. Rings up to the middle one move down by halfLength and the
// rest move up, so the band between them stretches into a capsule's wall. Radius 0.5 and
// halfLength 0.5 span y from -1 to 1; halfLength 0 leaves a plain sphere.
std::vector<Vertex> Sphere(float radius, float centreY, float halfLength) {
    std::vector<Vec2> profile;
    const int rings = 12;
    for (int i = 0; i <= rings; ++i) {
        const float t = -Math::Pi / 2 + Math::Pi * static_cast<float>(i) / rings;
        const float y = std::sin(t) * radius + centreY + (i > rings / 2 ? halfLength : -halfLength);
        profile.emplace_back(std::cos(t) * radius, y);
    }
    return Revolve(profile, 24);
}

// The profile begins and ends at radius zero, which closes the bottom and the top. The result has
// radius 0.5 and height 2.
std::vector<Vertex> Cylinder() { return Revolve({{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, 24); }

std::vector<Vertex> Plane() {
    std::vector<Vertex> v;
    AddQuad(v, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    return v;
}

// Expands the indexed triangles into separate vertices so that each face has its own flat normal.
// A subMesh outside the list, such as -1, takes the whole index list.
std::vector<Vertex> FromMesh(const Mesh& mesh, int subMesh) {
    std::vector<Vertex> v;
    std::size_t start = 0, count = mesh.indices.size();
    if (subMesh >= 0 && static_cast<std::size_t>(subMesh) < mesh.subMeshes.size()) {
        start = static_cast<std::size_t>(std::max(mesh.subMeshes[subMesh].indexStart, 0));
        count = static_cast<std::size_t>(std::max(mesh.subMeshes[subMesh].indexCount, 0));
    }
    // Keeps a submesh that claims more indices than exist within the list. A start past the end
    // gives no triangles.
    const std::size_t end = std::min(start + count, mesh.indices.size());
    // Takes whole triples only; one or two indices left at the end are ignored.
    for (std::size_t i = start; i + 3 <= end; i += 3) {
        const std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        // A triangle that names a vertex the mesh does not have is left out, and the others are
        // still drawn.
        if (ia >= mesh.vertices.size() || ib >= mesh.vertices.size() || ic >= mesh.vertices.size()) continue;
        const Vec3 a = mesh.vertices[ia], b = mesh.vertices[ib], c = mesh.vertices[ic];
        Vec3 n = glm::cross(b - a, c - a);
        n = glm::length(n) > 1e-9f ? glm::normalize(n) : Vec3(0, 1, 0);
        // The texture coordinates are the model's own x and z, so a texture repeats once per unit
        // seen from above.
        v.push_back({a, n, {a.x, a.z}});
        v.push_back({b, n, {b.x, b.z}});
        v.push_back({c, n, {c.x, c.z}});
    }
    return v;
}

// A count of zero marks a mesh with nothing to draw, which DrawScene skips.
struct GpuMesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
};

// The vertex array remembers the buffer and the layout, so drawing later needs only the vertex
// array bound. An empty list is accepted and gives a count of zero.
GpuMesh Upload(const std::vector<Vertex>& vertices) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    m.count = static_cast<GLsizei>(vertices.size());
    return m;
}

// Clears the names afterwards, so releasing the same mesh again does nothing.
void Release(GpuMesh& m) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    m = {};
}

// The average colour is kept for TerrainFor, which tints its vertices with it instead of sampling
// the layer textures.
struct Texture {
    GLuint id = 0;
    Vec4 average{1};
};

}  // namespace

// All GL names and caches of one drawer. The lookups return references into std::map, whose
// entries do not move when others are added, so a reference stays valid while more items are
// loaded.
struct Drawer::Impl {
    std::filesystem::path assets;
    GLuint scene = 0, particles = 0, ui = 0;
    // `white` is one white pixel, used for anything without a readable texture. Entries in
    // `textures` may hold the same name, which the destructor has to allow for.
    GLuint white = 0, fontTexture = 0;
    GLuint particleVao = 0, particleVbo = 0, uiVao = 0, uiVbo = 0;
    std::map<PrimitiveMesh, GpuMesh> shapes;
    // Keyed by address and submesh. The upload is not refreshed, so a mesh must keep its address
    // and its contents for as long as the drawer uses it.
    std::map<std::pair<const Mesh*, int>, GpuMesh> meshes;
    std::map<const TerrainData*, GpuMesh> terrains;
    std::map<std::string, Texture> textures;
    std::optional<FontAtlas> font;   // none when the font could not be read: texts are not drawn

    const Texture& TextureFor(const std::string& path);
    const GpuMesh& ShapeFor(PrimitiveMesh shape);
    const GpuMesh& MeshFor(const Mesh& mesh, int subMesh);
    const GpuMesh& TerrainFor(const TerrainData& data);
    void DrawScene(const RenderFrame& frame, int width, int height);
    void DrawUi(const UiDrawList& list, int width, int height);
    // Appends quads to `out` without drawing them; DrawUi passes them on to Flush.
    void DrawText(const UiText& text, std::vector<float>& out) const;
    void Flush(std::vector<float>& vertices, GLuint texture, bool alphaOnly);
};

// Loads a texture on first use. Loading binds the new texture, so callers must finish the lookup
// before they bind the one they want to draw with.
const Texture& Drawer::Impl::TextureFor(const std::string& path) {
    if (path.empty()) return textures.try_emplace(std::string(), Texture{white, Vec4(1)}).first->second;
    if (auto it = textures.find(path); it != textures.end()) return it->second;
    // Remains the entry when the file cannot be read. It is stored under the path all the same, so
    // the warning is logged once and the file is not tried again every frame.
    Texture t{white, Vec4(1)};
    const std::filesystem::path file = assets / path;
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (!ReadPng(file, w, h, pixels)) {
        Log::Warning("Texture " + path + " could not be read; drawn plain");
    } else {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        Vec4 sum(0);
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        // A plain mean of each channel, alpha included, scaled from bytes to the range 0 to 1.
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c) sum[c] += static_cast<float>(pixels[i * 4 + c]) / 255.0f;
        t.average = count ? sum / static_cast<float>(count) : Vec4(1);
    }
    return textures.emplace(path, t).first->second;
}

const GpuMesh& Drawer::Impl::ShapeFor(PrimitiveMesh shape) {
    if (auto it = shapes.find(shape); it != shapes.end()) return it->second;
    std::vector<Vertex> v;
    switch (shape) {
        case PrimitiveMesh::Cube: v = Cube(); break;
        case PrimitiveMesh::Sphere: v = Sphere(0.5f, 0, 0); break;
        case PrimitiveMesh::Capsule: v = Sphere(0.5f, 0, 0.5f); break;
        case PrimitiveMesh::Cylinder: v = Cylinder(); break;
        case PrimitiveMesh::Plane: v = Plane(); break;
        // Leaves the list empty, so the cached mesh has a count of zero and nothing is drawn.
        case PrimitiveMesh::None: break;
    }
    return shapes.emplace(shape, Upload(v)).first->second;
}

// The vertices are built and uploaded on the first request only; later frames cost one map lookup.
const GpuMesh& Drawer::Impl::MeshFor(const Mesh& mesh, int subMesh) {
    const auto key = std::make_pair(&mesh, subMesh);
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    return meshes.emplace(key, Upload(FromMesh(mesh, subMesh))).first->second;
}

// Builds the height field as one mesh in the terrain's own space; DrawScene moves it into place.
// Data for which Problem() reports something is cached as an empty mesh and is not drawn.
const GpuMesh& Drawer::Impl::TerrainFor(const TerrainData& d) {
    if (auto it = terrains.find(&d); it != terrains.end()) return it->second;
    std::vector<Vertex> v;
    if (d.Problem().empty()) {
        std::vector<Vec4> layerColors;
        for (const TerrainData::Layer& layer : d.layers) layerColors.push_back(TextureFor(layer.texture).average);
        // The samples include both edges, so there is one interval fewer than there are samples:
        // 101 samples over 100 units are 1 unit apart.
        const float dx = d.size.x / static_cast<float>(d.heightmapWidth - 1);
        const float dz = d.size.z / static_cast<float>(d.heightmapHeight - 1);
        auto at = [&](int x, int z) {
            const Vec3 p(static_cast<float>(x) * dx, d.Height(x, z), static_cast<float>(z) * dz);
            const Vec3 n = glm::normalize(Vec3(d.Height(x - 1, z) - d.Height(x + 1, z), 2 * dx,
                                               d.Height(x, z - 1) - d.Height(x, z + 1)));
            Vec4 color(0);
            const std::vector<float> weights = d.WeightsAt(Vec3(0), p);
            float total = 0;
            // Weights without a matching layer are ignored. Dividing by the total makes the rest
            // add up to one: 0.6 and 0.2 count as 0.75 and 0.25. A point with no weight gets a
            // fixed colour, which also avoids dividing by zero.
            for (std::size_t l = 0; l < weights.size() && l < layerColors.size(); ++l) {
                color += layerColors[l] * weights[l];
                total += weights[l];
            }
            color = total > 0 ? color / total : Vec4(0.3f, 0.35f, 0.3f, 1);
            color.w = 1;
            return Vertex{p, n, {p.x / 4, p.z / 4}, color};
        };
        for (int z = 0; z + 1 < d.heightmapHeight; ++z)
            for (int x = 0; x + 1 < d.heightmapWidth; ++x) {
                // Two triangles per cell with no shared vertices: a 101 by 101 height map gives
                // 60000 vertices. The corners are computed afresh for each cell, a cost paid once
                // because the mesh is cached.
                const Vertex a = at(x, z), b = at(x + 1, z), c = at(x, z + 1), e = at(x + 1, z + 1);
                v.insert(v.end(), {a, c, b, b, c, e});
            }
    }
    return terrains.emplace(&d, Upload(v)).first->second;
}

void Drawer::Impl::DrawScene(const RenderFrame& frame, int width, int height) {
    // DrawUi switched depth testing off and blending on at the end of the previous frame, so both
    // are set back here.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(scene);
    auto loc = [this](const char* name) { return glGetUniformLocation(scene, name); };
    glUniformMatrix4fv(loc("uView"), 1, GL_FALSE, glm::value_ptr(frame.view));
    glUniformMatrix4fv(loc("uProjection"), 1, GL_FALSE, glm::value_ptr(frame.projection));
    glUniform3f(loc("uAmbient"), frame.ambient.r, frame.ambient.g, frame.ambient.b);
    glUniform3fv(loc("uCamera"), 1, glm::value_ptr(frame.cameraPosition));
    glUniform3f(loc("uFogColor"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    glUniform1f(loc("uFogDensity"), frame.fogDensity);
    // The sampler reads texture unit 0, the unit made active before the draws below.
    glUniform1i(loc("uTexture"), 0);
    // Lights after the eighth are dropped in list order, without regard to distance or strength.
    const int lights = std::min<int>(static_cast<int>(frame.lights.size()), MaxLights);
    glUniform1i(loc("uLightCount"), lights);
    for (int i = 0; i < lights; ++i) {
        const LightItem& l = frame.lights[static_cast<std::size_t>(i)];
        // Built by appending: GCC 12 reports a false overlap for "literal" + temporary string.
        const std::string index = std::to_string(i);
        const auto light = [&](const char* field) {
            std::string name(field);
            name.append("[").append(index).append("]");
            return loc(name.c_str());
        };
        // These numbers are the ones the fragment shader compares with: 0 spot, 1 directional, 2
        // point.
        const int type = l.type == LightType::Directional ? 1 : l.type == LightType::Spot ? 0 : 2;
        glUniform1i(light("uLightType"), type);
        glUniform3fv(light("uLightPosition"), 1, glm::value_ptr(l.position));
        glUniform3fv(light("uLightDirection"), 1, glm::value_ptr(l.direction));
        // A negative intensity counts as zero, so a light cannot darken the scene.
        const float k = std::max(l.intensity, 0.0f);
        glUniform3f(light("uLightColor"), l.color.r * k, l.color.g * k, l.color.b * k);
        glUniform1f(light("uLightRange"), l.range);
        // The angle is that of the full cone, so 60 degrees is stored as the cosine of 30, about
        // 0.866. The clamp keeps the half angle between 0.5 and 89.5 degrees.
        glUniform1f(light("uLightCosCone"), std::cos(glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) / 2)));
    }
    glActiveTexture(GL_TEXTURE0);
    // Sets only what differs from item to item; the program and the frame's uniforms are already
    // in place.
    auto draw = [&](const GpuMesh& m, const glm::mat4& model, const Color& c, GLuint texture) {
        if (m.count == 0) return;
        glUniformMatrix4fv(loc("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniform4f(loc("uColor"), c.r, c.g, c.b, c.a);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(m.vao);
        glDrawArrays(GL_TRIANGLES, 0, m.count);
    };
    for (const TerrainItem& t : frame.terrains)
        draw(TerrainFor(*t.data), glm::translate(glm::mat4(1), t.position), Color{}, white);
    for (const DrawItem& item : frame.items) {
        // A mesh takes precedence over the primitive, which is used only when the mesh pointer is
        // null.
        const GpuMesh& m = item.mesh ? MeshFor(*item.mesh, item.subMesh) : ShapeFor(item.primitive);
        draw(m, item.model, item.color, TextureFor(item.texture).id);
    }

    if (frame.particles.empty()) return;
    std::vector<float> data;
    // Eight floats per particle: position, colour and size, in the layout Init gave particleVao.
    data.reserve(frame.particles.size() * 8);
    for (const ParticleItem& p : frame.particles)
        data.insert(data.end(), {p.position.x, p.position.y, p.position.z, p.color.r, p.color.g, p.color.b, p.color.a, p.size});
    glEnable(GL_BLEND);
    // Adds the particles to what is already there, so their drawing order does not matter and they
    // need no sorting.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Particles are still hidden by solid items in front of them, but do not hide one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glUseProgram(particles);
    glUniformMatrix4fv(glGetUniformLocation(particles, "uView"), 1, GL_FALSE, glm::value_ptr(frame.view));
    glUniformMatrix4fv(glGetUniformLocation(particles, "uProjection"), 1, GL_FALSE, glm::value_ptr(frame.projection));
    glUniform1f(glGetUniformLocation(particles, "uViewportHeight"), static_cast<float>(height));
    glBindVertexArray(particleVao);
    // The vertex array does not record this binding, and glBufferData writes to whichever buffer
    // is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(frame.particles.size()));
    // Has to be turned back on, because glClear leaves the depth buffer alone while depth writes
    // are off.
    glDepthMask(GL_TRUE);
    (void)width;
}

// Draws the collected vertices and empties the list for the next item. It relies on DrawUi having
// bound the UI program and vertex array; eight floats make one vertex.
void Drawer::Impl::Flush(std::vector<float>& vertices, GLuint texture, bool alphaOnly) {
    if (vertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(ui, "uAlphaOnly"), alphaOnly ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 8));
    vertices.clear();
}

namespace {
// Six vertices of position, texture coordinate and colour, 48 floats in all, in the order Init
// describes for uiVao.
void PushQuad(std::vector<float>& out, Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB, const Color& c) {
    const float q[6][4] = {{a.x, a.y, uvA.x, uvA.y}, {b.x, a.y, uvB.x, uvA.y}, {b.x, b.y, uvB.x, uvB.y},
                           {a.x, a.y, uvA.x, uvA.y}, {b.x, b.y, uvB.x, uvB.y}, {a.x, b.y, uvA.x, uvB.y}};
    for (const auto& v : q) out.insert(out.end(), {v[0], v[1], v[2], v[3], c.r, c.g, c.b, c.a});
}
}  // namespace

void Drawer::Impl::DrawText(const UiText& text, std::vector<float>& out) const {
    if (!font || text.text.empty()) return;
    // Glyph metrics are in pixels at the baked height of 48, so a font size of 24 halves them.
    const float scale = std::max(text.fontSize, 1.0f) / FontAtlas::BakeSize;
    // Lines split at newlines; each is placed by the alignment inside the rectangle.
    std::vector<std::string> lines;
    std::string line;
    // Empty lines are kept: a text that ends in a newline has an empty last line, which still
    // counts towards the block's height.
    for (char ch : text.text) {
        if (ch == '\n') lines.push_back(std::exchange(line, std::string()));
        else line += ch;
    }
    lines.push_back(line);
    auto lineWidth = [&](const std::string& s) {
        float w = 0;
        // Read as unsigned so that bytes above 127 do not turn negative. They have no glyph and
        // take no width, just as the drawing loop below skips them.
        for (unsigned char ch : s)
            if (const BakedGlyph* g = font->Glyph(ch)) w += g->xadvance * scale;
        return w;
    };
    const float lineHeight = text.fontSize * 1.2f;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Gives the baseline of the first line, one font size below the top of the block. For a
    // rectangle from y 100 to 200, size 20, one line and centred: 100 + (100 - 24) * 0.5 + 20 =
    // 158.
    float y = text.min.y + (text.max.y - text.min.y - blockHeight) * text.alignY + text.fontSize;
    for (const std::string& s : lines) {
        const float w = lineWidth(s);
        // For a line wider than the rectangle the difference is negative, so centred text sticks
        // out equally on both sides.
        float x = text.min.x + (text.max.x - text.min.x - w) * text.alignX;
        for (unsigned char ch : s) {
            const BakedGlyph* glyph = font->Glyph(ch);
            if (!glyph) continue;
            const BakedGlyph& g = *glyph;
            // The offsets lead from the pen on the baseline to the glyph's top left corner; yoff
            // is negative for the part above the baseline.
            const Vec2 a(x + g.xoff * scale, y + g.yoff * scale);
            const Vec2 b = a + Vec2(static_cast<float>(g.x1 - g.x0), static_cast<float>(g.y1 - g.y0)) * scale;
            PushQuad(out, a, b, Vec2(g.x0, g.y0) / static_cast<float>(FontAtlas::Size),
                     Vec2(g.x1, g.y1) / static_cast<float>(FontAtlas::Size), text.color);
            x += g.xadvance * scale;
        }
        y += lineHeight;
    }
}

void Drawer::Impl::DrawUi(const UiDrawList& list, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Ordinary transparency, in place of the additive blending that the particles may have left
    // set.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui);
    glUniform2f(glGetUniformLocation(ui, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(ui, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    std::vector<float> vertices;
    // One draw per item keeps the hierarchy's order exact; UI lists are short.
    for (const UiDrawItem& item : list.items) {
        if (item.isText) {
            DrawText(item.text, vertices);
            // Without a font DrawText adds nothing, and Flush returns at once on the empty list.
            Flush(vertices, fontTexture, true);
        } else {
            const UiQuad& q = item.quad;
            const float fill = std::clamp(q.fill, 0.0f, 1.0f);
            // The quad and its texture are cut at the same fraction, so a bar is uncovered and not
            // squeezed. From x 100 to 300 with fill 0.25, the right edge is at 150 and the texture
            // stops at a quarter.
            const Vec2 max(q.min.x + (q.max.x - q.min.x) * fill, q.max.y);
            PushQuad(vertices, q.min, max, {0, 0}, {fill, 1}, q.color);
            Flush(vertices, TextureFor(q.texture).id, false);
        }
    }
}

// Makes no GL calls, so a drawer can be created before there is a context; Init does the GL work.
Drawer::Drawer(std::filesystem::path assetsFolder) : impl(std::make_unique<Impl>()) { impl->assets = std::move(assetsFolder); }

// Deletes GL objects, so the context they were made in must still be current.
Drawer::~Drawer() {
    for (auto& [k, m] : impl->shapes) Release(m);
    for (auto& [k, m] : impl->meshes) Release(m);
    for (auto& [k, m] : impl->terrains) Release(m);
    // Entries that fell back to the white pixel share its name; they are passed over here and the
    // pixel is deleted once, below.
    for (auto& [k, t] : impl->textures)
        if (t.id && t.id != impl->white) glDeleteTextures(1, &t.id);
    const GLuint owned[] = {impl->white, impl->fontTexture};
    for (GLuint t : owned)
        if (t) glDeleteTextures(1, &t);
    for (GLuint p : {impl->scene, impl->particles, impl->ui})
        if (p) glDeleteProgram(p);
}

// Each program is linked only if the one before succeeded, so `error` holds the first failure and
// one test of the last program covers all three.
bool Drawer::Init(std::string* error) {
    impl->scene = Link(SceneVertexShader, SceneFragmentShader, error);
    impl->particles = impl->scene ? Link(ParticleVertexShader, ParticleFragmentShader, error) : 0;
    impl->ui = impl->particles ? Link(UiVertexShader, UiFragmentShader, error) : 0;
    if (!impl->ui) return false;

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &impl->white);
    glBindTexture(GL_TEXTURE_2D, impl->white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // A filter without mipmaps is required: the default one expects them, and a texture that has
    // none would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &impl->particleVao);
    glGenBuffers(1, &impl->particleVbo);
    glBindVertexArray(impl->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->particleVbo);
    glEnableVertexAttribArray(0);
    // A vertex is 32 bytes long: position at 0, colour at 12 and size at 28.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(7 * sizeof(float)));

    glGenVertexArrays(1, &impl->uiVao);
    glGenBuffers(1, &impl->uiVbo);
    glBindVertexArray(impl->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiVbo);
    glEnableVertexAttribArray(0);
    // Also 32 bytes, but arranged differently: position at 0, texture coordinate at 8 and colour
    // at 16.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));

    const std::filesystem::path fontFile = impl->assets / "fonts" / "DejaVuSans.ttf";
    std::ifstream in(fontFile, std::ios::binary);
    // A file that cannot be opened gives an empty list, which BakeFont refuses as too short. Init
    // still succeeds then, and only the texts are left out.
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    impl->font = BakeFont(file, &why);
    if (!impl->font) Log::Error("Font " + fontFile.string() + " could not be read (" + why + "); texts are not drawn");
    // Without a font the texture is a single pixel of zero coverage, so fontTexture is a valid
    // name either way.
    const int side = impl->font ? FontAtlas::Size : 1;
    const std::uint8_t none = 0;
    glGenTextures(1, &impl->fontTexture);
    glBindTexture(GL_TEXTURE_2D, impl->fontTexture);
    // The atlas rows are packed single bytes with no padding. The setting stays in force, which
    // suits the later RGBA uploads, as their rows have no padding either.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE,
                 impl->font ? impl->font->coverage.data() : &none);
    // Frees the CPU copy only. The glyph boxes and advances stay, because DrawText needs them for
    // layout.
    if (impl->font) impl->font->coverage = {};   // the texture holds the atlas from here on
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

void Drawer::Draw(const RenderFrame& frame, const UiDrawList& ui, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is just the clear colour with the UI on top.
    if (frame.hasCamera) impl->DrawScene(frame, width, height);
    impl->DrawUi(ui, width, height);
}

// Returns rows from the top down, four bytes per pixel, the form WritePng takes.
std::vector<std::uint8_t> Drawer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run from the bottom.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from the outside in. With height 5, rows 0 and 4 and rows 1 and 3 change places,
    // and the middle row stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * y), pixels.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)));
    return pixels;
}

// `rgba` must hold width * height * 4 bytes, with the top row first. Returns false when the writer
// reports failure.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

namespace {

// Checks a PNG file's chunks and drops its empty image data chunks; false when a chunk before the
// end chunk runs past the end of the file. The decoder would take a chunk's claimed length for
// the buffer it allocates before it finds the data missing (gigabytes for a file of a hundred
// bytes), and it copies an empty first data chunk into a buffer it has not made yet. Empty data
// chunks add nothing to the image.
bool CheckChunks(std::vector<std::uint8_t>& png) {
    constexpr std::size_t Signature = 8, Frame = 12;   // length, type and check around a chunk's data
    // A chunk's type comes after its four length bytes. The loop has checked that a whole frame is
    // left before this reads it.
    const auto is = [&png](std::size_t at, const char* type) {
        return std::equal(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(at + 4));
    };
    // A file no longer than the signature skips the loop and returns true; judging the signature
    // itself is left to the decoder.
    for (std::size_t at = Signature; at < png.size();) {
        if (png.size() - at < Frame) return false;
        const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 | std::size_t{png[at + 2]} << 8 | png[at + 3];
        // The test above guarantees that this subtraction does not go below zero. Comparing with
        // what is left also avoids adding a large claimed length to the position.
        if (length > png.size() - at - Frame) return false;
        if (is(at, "IEND")) break;
        // After an erase the next chunk has moved to the same position, so `at` stays where it is.
        // Otherwise it steps over the frame and the data, 25 bytes for a chunk with 13 bytes of
        // data.
        if (length == 0 && is(at, "IDAT")) png.erase(png.begin() + static_cast<std::ptrdiff_t>(at), png.begin() + static_cast<std::ptrdiff_t>(at + Frame));
        else at += Frame + length;
    }
    return true;
}

}  // namespace

// `rgba` is replaced only on success, so a caller that gets false still has its old contents
// there. Width and height should be used only after true.
bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The decoder takes its length as an int, so larger files are refused before the cast.
    if (png.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) || !CheckChunks(png)) return false;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, while `channels` receives the file's own
    // count and is not used further.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (!pixels) return false;
    // Copied into the caller's vector, because the decoder's buffer has to be given back through
    // its own free function.
    rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace Engine::Gl
