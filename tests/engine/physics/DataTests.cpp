// Physics data: mesh sub-meshes, terrain weights.
#include <gtest/gtest.h>

#include "engine/physics/Mesh.h"
#include "engine/physics/TerrainData.h"

using namespace Engine;

namespace {

TEST(MeshData, SubMeshesAreConsecutiveRangesOfTheTriangleList) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Nine indices make three triangles, so the valid triangle numbers are 0 to 2.
    m.indices = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    EXPECT_EQ(m.SubMeshOfTriangle(2), 0) << "no sub-meshes: one over everything";
    // Each pair is a first index and an index count, not triangle numbers: {3, 6} covers indices 3
    // to 8, which are triangles 1 and 2.
    m.subMeshes = {{0, 3}, {3, 6}};
    EXPECT_EQ(m.Problem(), "");
    EXPECT_EQ(m.SubMeshOfTriangle(0), 0);
    EXPECT_EQ(m.SubMeshOfTriangle(1), 1);
    EXPECT_EQ(m.SubMeshOfTriangle(2), 1);
    EXPECT_EQ(m.SubMeshOfTriangle(3), -1);
    EXPECT_EQ(m.SubMeshOfTriangle(-1), -1);
    // The first range ends at index 3 and the second starts at 6, so triangle 1 belongs to
    // neither.
    m.subMeshes = {{0, 3}, {6, 3}};
    EXPECT_NE(m.Problem(), "") << "a gap between sub-meshes";
}

// A 4 by 2 alphamap with two layers over a 40 by 10 metre terrain standing at (100, 0, 200).
TerrainData TwoLayerTerrain() {
    TerrainData d;
    d.heightmapWidth = 3;
    d.heightmapHeight = 5;
    d.heights.assign(15, 0);
    d.size = Vec3(40, 10, 10);
    d.layers = {{"grass"}, {"rock"}};
    d.alphamapWidth = 4;
    d.alphamapHeight = 2;
    // Four columns by two rows by two layers, with the layers of one cell side by side.
    d.alphamap.assign(4 * 2 * 2, 0);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            // Runs from 0 to 7/8, and grass takes the rest, so the weights of a cell add up to 1.
            const float rock = static_cast<float>(col + 4 * row) / 8;   // distinct per cell
            d.alphamap[(row * 4 + col) * 2] = 1 - rock;
            d.alphamap[(row * 4 + col) * 2 + 1] = rock;
        }
    return d;
}

TEST(TerrainWeights, ThePointPicksItsCellAndTheFarEdgesFallInTheLastColumnAndRow) {
    const TerrainData d = TwoLayerTerrain();
    EXPECT_EQ(d.Problem(), "");
    const Vec3 at(100, 0, 200);
    struct Case {
        Vec3 point;
        int column, row;
    };
    // Cells are 10 by 5 metres. A point at x = 129.9 is 29.9 in, column 2, while 130 starts column
    // 3. The far edge at 140 would give column 4 and is held at 3.
    const Case cases[] = {
        {{100, 0, 200}, 0, 0},
        {{140, 0, 210}, 3, 1},    // the far corner
        {{129.9f, 0, 204.9f}, 2, 0},
        {{130, 0, 205}, 3, 1},
        {{50, 0, 500}, 0, 1},     // clamped onto the map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 10 + c.row);
        const TerrainData::Cell cell = d.AlphamapCell(at, c.point);
        EXPECT_EQ(cell.column, c.column);
        EXPECT_EQ(cell.row, c.row);
        const std::vector<float> w = d.WeightsAt(at, c.point);
        ASSERT_EQ(w.size(), 2u);
        EXPECT_FLOAT_EQ(w[1], static_cast<float>(c.column + 4 * c.row) / 8);
    }
    EXPECT_EQ(d.Weight({4, 0}, 0), 0) << "outside the map";
    EXPECT_EQ(d.Weight({0, 0}, 2), 0) << "no such layer";
}

TEST(TerrainWeights, AFlatSizeMapsToTheFirstCell) {
    TerrainData d = TwoLayerTerrain();
    // With no width there is nothing to divide by, yet the lookup must still give a valid column.
    d.size.x = 0;
    EXPECT_EQ(d.AlphamapCell(Vec3(0), Vec3(5, 0, 0)).column, 0);
    EXPECT_NE(d.Problem(), "");
}

}  // namespace
