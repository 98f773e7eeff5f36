/*
 * Looks up heights and texture-layer weights in flat, row-by-row arrays. A world point becomes a
 * fraction of the terrain's extent, then an alphamap cell, and that cell picks the weights.
 * Lookups outside the grids give 0, while Problem compares the array sizes with the declared
 * dimensions.
 */
#include "engine/physics/TerrainData.h"

#include <algorithm>

namespace Engine {

namespace {
// Where v lies between lo and lo + span, clamped to [0, 1]; 0 for an empty span.
float InverseLerp01(float lo, float span, float v) { return span == 0 ? 0.0f : Math::Clamp01((v - lo) / span); }

// The far edge, t = 1, would give count itself, so the result is held to count - 1: with 4 cells,
// 0.5 gives 2 and 1 gives 3. A count of 0 gives cell 0, which Weight then rejects.
int CellIndex(float t, int count) { return std::clamp(static_cast<int>(t * static_cast<float>(count)), 0, std::max(count - 1, 0)); }
}  // namespace

float TerrainData::Height(int x, int z) const {
    if (x < 0 || z < 0 || x >= heightmapWidth || z >= heightmapHeight) return 0;
    const std::size_t i = static_cast<std::size_t>(z) * heightmapWidth + x;
    return i < heights.size() ? heights[i] : 0.0f;
}

TerrainData::Cell TerrainData::AlphamapCell(const Vec3& terrainPosition, const Vec3& worldPoint) const {
    const float u = InverseLerp01(terrainPosition.x, size.x, worldPoint.x);
    const float v = InverseLerp01(terrainPosition.z, size.z, worldPoint.z);
    return {CellIndex(u, alphamapWidth), CellIndex(v, alphamapHeight)};
}

float TerrainData::Weight(Cell cell, int layer) const {
    const int layerCount = static_cast<int>(layers.size());
    if (cell.column < 0 || cell.row < 0 || cell.column >= alphamapWidth || cell.row >= alphamapHeight || layer < 0 ||
        layer >= layerCount)
        return 0;
    // Layers vary fastest: on a map 4 wide with 3 layers, row 1, column 2, layer 1 is at (4 + 2) *
    // 3 + 1 = 19.
    const std::size_t i = (static_cast<std::size_t>(cell.row) * alphamapWidth + cell.column) * layerCount + layer;
    return i < alphamap.size() ? alphamap[i] : 0.0f;
}

std::vector<float> TerrainData::WeightsAt(const Vec3& terrainPosition, const Vec3& worldPoint) const {
    const Cell cell = AlphamapCell(terrainPosition, worldPoint);
    std::vector<float> out(layers.size());
    for (std::size_t l = 0; l < out.size(); ++l) out[l] = Weight(cell, static_cast<int>(l));
    return out;
}

std::string TerrainData::Problem() const {
    if (heightmapWidth < 2 || heightmapHeight < 2) return "its height grid is smaller than 2 by 2";
    if (heights.size() != static_cast<std::size_t>(heightmapWidth) * heightmapHeight)
        return "it has " + std::to_string(heights.size()) + " heights for a grid of " + std::to_string(heightmapWidth) +
               " by " + std::to_string(heightmapHeight);
    if (!Math::IsFinite(size) || size.x <= 0 || size.z <= 0) return "its size is not positive and finite";
    for (float h : heights)
        if (!Math::IsFinite(h)) return "a height is not finite";
    // Without layers the alphamap goes unchecked, as Weight then has no valid layer to read.
    if (!layers.empty() &&
        alphamap.size() != static_cast<std::size_t>(alphamapWidth) * alphamapHeight * layers.size())
        return "its alphamap does not hold one weight per layer and cell";
    return {};
}

}  // namespace Engine
