#include "renderer_d3d9/resources/MeshFile.h"

#include <algorithm>
#include <memory>

#include "base/io/ByteBuffer.h"
#include "base/io/MemoryStream.h"
#include "base/log/DebugLog.h"

namespace {

constexpr std::uint16_t kMagic = 0xABCD;

enum ChunkId : std::uint16_t {
  ChunkVertices = 0xA200,
  ChunkFaces = 0xA300,
  ChunkFaceUVsNamed = 0xF001,
  ChunkFaceColoursRGB = 0xF002,
  ChunkFaceNormals = 0xF004,
  ChunkFaceUVs = 0xF006,
  ChunkFaceColours = 0xF012,
  ChunkFaceCornerData = 0xF013,
  ChunkEnd = 0xFFFF,
};

// Reads as many floats as asked; false when the payload ends first.
bool ReadFloats(Qor::IIOStream& in, float* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = in.ReadF32();
  return !in.IsEof();
}

void ReadVertices(Qor::IIOStream& in, KMesh& mesh) {
  const std::uint32_t count = in.ReadU32();
  for (std::uint32_t i = 0; i < count; ++i) {
    float position[3];
    if (!ReadFloats(in, position, 3)) return;
    mesh.AddVertex(position);
  }
}

void ReadFaces(Qor::IIOStream& in, KMesh& mesh) {
  const std::uint32_t count = in.ReadU32();
  for (std::uint32_t i = 0; i < count; ++i) {
    MeshFace face;
    for (std::uint32_t& index : face.indices) index = in.ReadU32() - 1;  // 1-based in the file
    face.faceData = in.ReadI32();
    if (in.IsEof()) return;
    mesh.AddFace(face);
  }
}

// The face that a face chunk names by its 1-based number; null (logged) for a number
// outside the face table.
MeshFace* NamedFace(Qor::IIOStream& in, KMesh& mesh, std::uint16_t id) {
  const std::uint32_t number = in.ReadU32();
  if (in.IsEof()) return nullptr;
  if (number == 0 || number > mesh.FaceCount()) {
    Qor::DebugLogWarning("ReadMeshFile: chunk 0x%04X names face %u of %u", id, number, mesh.FaceCount());
    return nullptr;
  }
  return mesh.Face(number - 1);
}

// The six corner texture coordinates u0, v0, u1, v1, u2, v2.
void ReadCornerUVs(Qor::IIOStream& in, MeshFace& face) {
  float uv[6];
  if (!ReadFloats(in, uv, 6)) return;
  for (int c = 0; c < 3; ++c) {
    face.u[c] = uv[2 * c];
    face.v[c] = uv[2 * c + 1];
  }
}

void ReadRGBColours(Qor::IIOStream& in, MeshFace& face) {
  std::uint32_t colours[3];
  for (std::uint32_t& colour : colours) {
    const std::uint32_t r = in.ReadU8(), g = in.ReadU8(), b = in.ReadU8();
    colour = 0xFF000000u | r << 16 | g << 8 | b;
  }
  if (!in.IsEof()) std::copy(colours, colours + 3, face.colours);
}

void ReadNormals(Qor::IIOStream& in, MeshFace& face) {
  float normals[9];
  if (ReadFloats(in, normals, 9)) std::copy(normals, normals + 9, &face.normals[0][0]);
}

template <class T, class Read>
void ReadThree(Qor::IIOStream& in, T (&field)[3], Read read) {
  T values[3];
  for (T& value : values) value = read(in);
  if (!in.IsEof()) std::copy(values, values + 3, field);
}

void ReadFaceChunk(Qor::IIOStream& in, KMesh& mesh, std::uint16_t id) {
  MeshFace* face = NamedFace(in, mesh, id);
  if (!face) return;
  switch (id) {
    case ChunkFaceUVsNamed:  // the name after the coordinates is not used
    case ChunkFaceUVs: ReadCornerUVs(in, *face); break;
    case ChunkFaceColoursRGB: ReadRGBColours(in, *face); break;
    case ChunkFaceNormals: ReadNormals(in, *face); break;
    case ChunkFaceColours: ReadThree(in, face->colours, [](Qor::IIOStream& s) { return s.ReadU32(); }); break;
    case ChunkFaceCornerData:
      ReadThree(in, face->cornerData, [](Qor::IIOStream& s) { return s.ReadI32(); });
      break;
    default: break;
  }
}

void ReadPayload(std::uint16_t id, Qor::IIOStream& in, KMesh& mesh) {
  switch (id) {
    case ChunkVertices: ReadVertices(in, mesh); break;
    case ChunkFaces: ReadFaces(in, mesh); break;
    case ChunkFaceUVsNamed:
    case ChunkFaceColoursRGB:
    case ChunkFaceNormals:
    case ChunkFaceUVs:
    case ChunkFaceColours:
    case ChunkFaceCornerData: ReadFaceChunk(in, mesh, id); break;
    default: break;  // chunks without meaning for the mesh
  }
}

}  // namespace

KMesh* ReadMeshFile(Qor::IIOStream* stream) {
  if (!stream || !stream->IsOpen()) return nullptr;
  auto* mesh = new KMesh();
  if (stream->ReadU16() == kMagic) {
    stream->ReadU32();
    stream->ReadU32();
    // Each chunk is read whole, so a payload cannot reach into the next chunk and a
    // length beyond the stream's end stops the walk.
    Qor::ByteBuffer chunk;
    while (chunk.ReadChunk(stream)) {
      if (chunk.ChunkId() == ChunkEnd) break;
      const std::unique_ptr<Qor::MemoryStream> payload = chunk.ToMemoryStream();
      ReadPayload(chunk.ChunkId(), *payload, *mesh);
    }
  }
  stream->Close();
  return mesh;
}
