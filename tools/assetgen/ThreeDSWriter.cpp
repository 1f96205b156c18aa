/*
 * Serialises meshes into the little-endian 3DS chunk format. Each chunk is a 16-bit id, a 32-bit
 * length that counts its own 6-byte header, and then its contents, which may include nested
 * chunks. ChunkStream keeps a stack of the positions of open length fields and patches each one on
 * close, so every open must be matched by a close, and take asserts that none remain.
 * encodeThreeDS writes the version, then the editor section holding the mesh version, one
 * material, the master scale and one object per mesh, and every face is assigned that single
 * material.
 */
#include "tools/assetgen/ThreeDSWriter.h"

#include <cassert>
#include <cstring>

namespace assetgen {
namespace {

enum Chunk : std::uint16_t {
    MAIN = 0x4D4D,
    VERSION = 0x0002,
    EDITOR = 0x3D3D,
    MESH_VERSION = 0x3D3E,
    MASTER_SCALE = 0x0100,
    MATERIAL = 0xAFFF,
    MATERIAL_NAME = 0xA000,
    MATERIAL_DIFFUSE = 0xA020,
    COLOUR_24 = 0x0011,
    OBJECT = 0x4000,
    TRIANGLE_MESH = 0x4100,
    VERTICES = 0x4110,
    FACES = 0x4120,
    FACE_MATERIAL = 0x4130,
    SMOOTHING = 0x4150,
    TEXTURE_COORDINATES = 0x4140,
};

constexpr const char* MATERIAL_NAME_TEXT = "WOOD";

// Little-endian byte stream with nested chunks whose lengths are filled in on closing.
class ChunkStream {
  public:
    void open(std::uint16_t id) {
        u16(id);
        starts_.push_back(bytes_.size());
        u32(0);
    }
    void close() {
        std::size_t lengthAt = starts_.back();
        starts_.pop_back();
        // lengthAt is just after the 2-byte id, so +2 counts the id. For an empty chunk opened at
        // byte 0, this gives 6 - 2 + 2 = 6.
        auto length = std::uint32_t(bytes_.size() - lengthAt + 2);
        // The patched length is written byte by byte, least significant first, independent of host
        // byte order.
        for (int i = 0; i < 4; ++i) bytes_[lengthAt + i] = std::uint8_t(length >> (8 * i));
    }
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v) {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void f32(double value) {
        auto f = float(value);
        std::uint32_t bits;
        // The float's bit pattern is copied with memcpy and written through u32 as four
        // little-endian bytes.
        std::memcpy(&bits, &f, 4);
        u32(bits);
    }
    void text(const std::string& s) {
        for (char c : s) u8(std::uint8_t(c));
        // Strings are stored with a terminating zero byte.
        u8(0);
    }
    std::vector<std::uint8_t> take() {
        assert(starts_.empty());
        return std::move(bytes_);
    }

  private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::size_t> starts_;
};

// A single material, named MATERIAL_NAME_TEXT, with a 24-bit diffuse colour. The three closes end
// the colour, diffuse and material chunks in that order.
void writeMaterial(ChunkStream& out) {
    out.open(MATERIAL);
    out.open(MATERIAL_NAME);
    out.text(MATERIAL_NAME_TEXT);
    out.close();
    out.open(MATERIAL_DIFFUSE);
    out.open(COLOUR_24);
    out.u8(200);
    out.u8(160);
    out.u8(100);
    out.close();
    out.close();
    out.close();
}

void writeMesh(ChunkStream& out, const Mesh& mesh) {
    // Counts are written as 16-bit values, so larger meshes are rejected here instead of being
    // silently truncated.
    assert(!mesh.name.empty() && mesh.name.size() <= 10);
    assert(mesh.positions.size() == mesh.uvs.size() && mesh.positions.size() <= 0xFFFF);
    assert(mesh.faces.size() <= 0xFFFF);
    out.open(OBJECT);
    out.text(mesh.name);
    out.open(TRIANGLE_MESH);

    out.open(VERTICES);
    out.u16(std::uint16_t(mesh.positions.size()));
    for (Vec3 p : mesh.positions) {
        out.f32(p.x);
        out.f32(p.y);
        out.f32(p.z);
    }
    out.close();

    out.open(TEXTURE_COORDINATES);
    out.u16(std::uint16_t(mesh.uvs.size()));
    for (Vec2 t : mesh.uvs) {
        out.f32(t.u);
        out.f32(t.v);
    }
    out.close();

    out.open(FACES);
    out.u16(std::uint16_t(mesh.faces.size()));
    for (const MeshFace& f : mesh.faces) {
        out.u16(f.a);
        out.u16(f.b);
        out.u16(f.c);
        out.u16(0x0007); // all three edges visible
    }
    // The face-material and smoothing chunks are nested inside FACES, after the face list. The
    // material list names every face index, 0 to n-1.
    out.open(FACE_MATERIAL);
    out.text(MATERIAL_NAME_TEXT);
    out.u16(std::uint16_t(mesh.faces.size()));
    for (std::size_t i = 0; i < mesh.faces.size(); ++i) out.u16(std::uint16_t(i));
    out.close();
    out.open(SMOOTHING);
    // One 32-bit smoothing-group mask per face, in face order.
    for (const MeshFace& f : mesh.faces) out.u32(f.smoothingGroups);
    out.close();
    out.close(); // faces

    out.close(); // triangle mesh
    out.close(); // object
}

} // namespace

std::vector<std::uint8_t> encodeThreeDS(const std::vector<Mesh>& meshes) {
    ChunkStream out;
    out.open(MAIN);
    out.open(VERSION);
    out.u32(3);
    out.close();
    out.open(EDITOR);
    out.open(MESH_VERSION);
    out.u32(3);
    out.close();
    writeMaterial(out);
    out.open(MASTER_SCALE);
    out.f32(1.0);
    out.close();
    for (const Mesh& mesh : meshes) writeMesh(out, mesh);
    out.close();
    out.close();
    return out.take();
}

} // namespace assetgen
