#pragma once
// Terrain data asset: a height grid, the terrain's world size, its texture layers and the weight
// of each layer per cell of an alphamap, whose resolution need not match the height grid's.
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace Engine {

class TerrainData : public Asset {
public:
    struct Layer {
        std::string texture;
        void Fields(FieldVisitor& f) { f.Field("texture", texture); }
    };
    struct Cell {
        int column = 0;   // along x
        int row = 0;      // along z
    };

    // Heights in metres above the terrain's origin, row by row: heights[z * heightmapWidth + x].
    // The grid spans size.x by size.z; size.y is the height range the data was authored for.
    int heightmapWidth = 0;    // samples along x
    int heightmapHeight = 0;   // samples along z
    std::vector<float> heights;
    Vec3 size{100, 50, 100};

    std::vector<Layer> layers;
    // Weights per cell and layer: alphamap[(row * alphamapWidth + column) * layers.size() + layer].
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    std::vector<float> alphamap;

    float Height(int x, int z) const;   // 0 outside the grid
    // The alphamap cell under a world point, for a terrain whose object stands at terrainPosition:
    // the point's place between the terrain's edges, clamped to them, picks the cell; the far
    // edges fall in the last column and row.
    Cell AlphamapCell(const Vec3& terrainPosition, const Vec3& worldPoint) const;
    float Weight(Cell cell, int layer) const;   // 0 outside the map
    // One weight per layer, in layer order.
    std::vector<float> WeightsAt(const Vec3& terrainPosition, const Vec3& worldPoint) const;
    // Empty when the data is usable; otherwise what is wrong with it.
    std::string Problem() const;

    // As a JSON data asset, the fields by their names here.
    void Fields(FieldVisitor& f) {
        f.Field("heightmapWidth", heightmapWidth);
        f.Field("heightmapHeight", heightmapHeight);
        f.Field("heights", heights);
        f.Field("size", size);
        f.Field("layers", layers);
        f.Field("alphamapWidth", alphamapWidth);
        f.Field("alphamapHeight", alphamapHeight);
        f.Field("alphamap", alphamap);
    }
};

}  // namespace Engine
