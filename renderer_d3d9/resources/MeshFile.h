#pragma once
// The mesh file: the magic 0xABCD, two u32 that are not used, then chunks (u16 id, u32
// payload length, payload) up to the chunk 0xFFFF; all values little-endian.

#include "renderer_d3d9/resources/KMesh.h"

namespace Qor {
class IIOStream;
}

// Reads a mesh file from a stream opened for reading, and closes it. Null when the stream
// is not open; an empty mesh for a wrong magic number. The caller owns the mesh.
KMesh* ReadMeshFile(Qor::IIOStream* stream);
