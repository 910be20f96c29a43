// The fighter mesh generator: every shipped body within its triangle budget, skinned so joints
// bend without tearing, with a face in front; descriptions refused by field; files the game loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "BodyDescription.h"
#include "BodyMesher.h"
#include "MeshFile.h"
#include "anim/Rig.h"
#include "render/SkinnedMesh.h"

namespace meshgen {
namespace {

using engine::Mat4;
using engine::render::SkinnedVertex;

// The content's rig, in use before any test: the builder places every part on its bones.
struct RigEnvironment : ::testing::Environment {
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(useFighterRig(BRAWLER_RIG_FILE, error)) << error;
    }
};
::testing::Environment* const kRigEnvironment = ::testing::AddGlobalTestEnvironment(new RigEnvironment);

// Every body the game ships: the four fighters, the old enemy and the ten rivals.
std::vector<std::string> allBodies() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(BRAWLER_FIGHTERS_DIR))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

BodyShape body(const std::string& name) {
    BodyShape shape;
    std::string error;
    EXPECT_TRUE(loadBodyDescription(std::string(BRAWLER_FIGHTERS_DIR) + "/" + name + ".json", shape, error))
        << error;
    return shape;
}

Vec3 position(const SkinnedVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

// Where the vertex goes in a pose: the blend of its bones' skin matrices.
Vec3 skinned(const SkinnedVertex& v, const engine::anim::BoneMatrices& skin) {
    Mat4 m(0.f);
    for (int k = 0; k < 4; ++k) m += skin[v.joints[k]] * (static_cast<float>(v.weights[k]) / 255.f);
    return Vec3(m * Vec4(position(v), 1.f));
}

class EveryBody : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryBody, StaysWithinTheTriangleBudgetWithACheaperDistantLevel) {
    const BodyShape shape = body(GetParam());
    const MeshLod fine = meshBody(shape, kMeshLevels[0]);
    const MeshLod coarse = meshBody(shape, kMeshLevels[1]);
    EXPECT_GT(fine.triangleCount(), 2000u) << "enough for a smooth body";
    EXPECT_LE(fine.triangleCount(), 4500u) << "about 3,000 triangles a fighter";
    EXPECT_LT(coarse.triangleCount() * 2, fine.triangleCount());
    EXPECT_GT(meshHeight(fine), 1.8f);
    EXPECT_LT(meshHeight(fine), 2.15f);
}

TEST_P(EveryBody, EveryVertexIsFullyWeightedToRealBones) {
    const MeshLod lod = meshBody(body(GetParam()), kMeshLevels[0]);
    for (const SkinnedVertex& v : lod.vertices) {
        int sum = 0;
        for (int k = 0; k < 4; ++k) {
            sum += v.weights[k];
            ASSERT_LT(v.joints[k], kLimbCount);
        }
        ASSERT_EQ(sum, 255);
    }
    for (std::uint16_t i : lod.indices) ASSERT_LT(i, lod.vertices.size());
}

// One mesh whose joints blend: in the clips' strongest bends (a punch's straight arm, a guard's
// folded forearms, a stride) no edge of the surface tears open or stretches far.
TEST_P(EveryBody, BendsWithoutTearingAtTheJoints) {
    const MeshLod lod = meshBody(body(GetParam()), kMeshLevels[0]);
    engine::anim::Pose guard;
    guard[meshgen::limbIndex(Limb::UpperArmL)] = {38, 0, 12};
    guard[meshgen::limbIndex(Limb::LowerArmL)] = {115, 0, 0};
    guard[meshgen::limbIndex(Limb::UpperArmR)] = {88, 0, 0};
    guard[meshgen::limbIndex(Limb::LowerArmR)] = {4, 0, 0};
    guard[meshgen::limbIndex(Limb::UpperLegL)] = {45, 0, 0};
    guard[meshgen::limbIndex(Limb::LowerLegL)] = {-25, 0, 0};
    guard[meshgen::limbIndex(Limb::UpperLegR)] = {-35, 0, 0};
    guard[meshgen::limbIndex(Limb::LowerLegR)] = {-95, 0, 0};
    guard[meshgen::limbIndex(Limb::Spine)] = {-10, 15, 0};
    guard[meshgen::limbIndex(Limb::Head)] = {4, -22, 0};
    engine::anim::BoneMatrices skin{};
    engine::anim::skinMatrices(guard, skin);
    float worst = 0.f;
    Vec3 where(0.f);
    for (std::size_t t = 0; t < lod.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const SkinnedVertex& a = lod.vertices[lod.indices[t + e]];
            const SkinnedVertex& b = lod.vertices[lod.indices[t + (e + 1) % 3]];
            // How much longer the edge grew, in model units (a cell of the grid is about 0.05).
            const float grown =
                glm::length(skinned(a, skin) - skinned(b, skin)) - glm::length(position(a) - position(b));
            if (grown > worst) {
                worst = grown;
                where = position(a);
            }
        }
    EXPECT_LT(worst, 0.3f) << "near " << where.x << " " << where.y << " " << where.z;
}

TEST_P(EveryBody, HasEyesOnTheFrontOfItsHead) {
    const MeshLod lod = meshBody(body(GetParam()), kMeshLevels[0]);
    int eyeWhite = 0;
    for (const SkinnedVertex& v : lod.vertices) {
        if (v.color[0] < 240 || v.color[1] < 240 || v.color[2] < 230) continue;
        if (v.position[1] < 1.7f) continue;  // white clothing lower down
        ++eyeWhite;
        EXPECT_LT(v.position[2], -0.05f) << "eyes face -Z, the way the skeleton faces";
        EXPECT_EQ(v.joints[0], static_cast<std::uint8_t>(Limb::Head));
        EXPECT_EQ(v.weights[0], 255);
    }
    EXPECT_GT(eyeWhite, 20);
}

// A body's outline seen from the front (along Z) or the side (along X) in a pose, on a grid of 2 cm
// cells: which cells some triangle covers.
struct Silhouette {
    static constexpr int kSize = 120;  // 2.4 units square, from x (or z) -1.2 and y -0.1
    static constexpr float kCell = 0.02f;
    std::vector<bool> on = std::vector<bool>(kSize * kSize, false);
    int area = 0;

    Silhouette(const MeshLod& lod, const engine::anim::BoneMatrices& skin, bool side) {
        std::vector<glm::vec2> p;
        for (const SkinnedVertex& v : lod.vertices) {
            const Vec3 q = skinned(v, skin);
            p.emplace_back((side ? q.z : q.x) + 1.2f, q.y + 0.1f);
        }
        for (std::size_t t = 0; t < lod.indices.size(); t += 3) {
            const glm::vec2 a = p[lod.indices[t]], b = p[lod.indices[t + 1]], c = p[lod.indices[t + 2]];
            const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
            if (std::abs(d) < 1e-10f) continue;
            const glm::vec2 lo = glm::min(a, glm::min(b, c)) / kCell,
                            hi = glm::max(a, glm::max(b, c)) / kCell;
            for (int y = std::max(0, int(lo.y)); y <= std::min(kSize - 1, int(hi.y)); ++y)
                for (int x = std::max(0, int(lo.x)); x <= std::min(kSize - 1, int(hi.x)); ++x) {
                    const glm::vec2 m = (glm::vec2(x, y) + 0.5f) * kCell;
                    const float l1 = ((b.y - c.y) * (m.x - c.x) + (c.x - b.x) * (m.y - c.y)) / d;
                    const float l2 = ((c.y - a.y) * (m.x - c.x) + (a.x - c.x) * (m.y - c.y)) / d;
                    if (l1 >= 0 && l2 >= 0 && l1 + l2 <= 1) on[std::size_t(y * kSize + x)] = true;
                }
        }
        for (bool b : on) area += b;
    }
    // Cells of this outline farther than `reach` cells from every cell of `other`.
    int outside(const Silhouette& other, int reach) const {
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (!on[std::size_t(y * kSize + x)]) continue;
                bool near = false;
                for (int dy = -reach; dy <= reach && !near; ++dy)
                    for (int dx = -reach; dx <= reach && !near; ++dx) {
                        const int u = x + dx, v = y + dy;
                        near = u >= 0 && v >= 0 && u < kSize && v < kSize &&
                               other.on[std::size_t(v * kSize + u)];
                    }
                count += !near;
            }
        return count;
    }
};

// The distant level is the same figure: in the poses the fights and the menu hold (a guard with the
// forearms folded up, a stride, a straight punch), seen from the front and the side, its outline
// lies where the fine mesh's does, with no limb left inside the body and no piece floating apart.
TEST_P(EveryBody, CoarseLevelHasTheFineLevelsOutlineInEveryPose) {
    const BodyShape shape = body(GetParam());
    const MeshLod fine = meshBody(shape, kMeshLevels[0]);
    const MeshLod coarse = meshBody(shape, kMeshLevels[1]);
    engine::anim::Pose guard, stride, punch;
    guard[meshgen::limbIndex(Limb::UpperArmL)] = {38, 0, 12};
    guard[meshgen::limbIndex(Limb::LowerArmL)] = {115, 0, 0};
    guard[meshgen::limbIndex(Limb::UpperArmR)] = {32, 0, -12};
    guard[meshgen::limbIndex(Limb::LowerArmR)] = {120, 0, 0};
    guard[meshgen::limbIndex(Limb::Spine)] = {-6, -6, 0};
    stride[meshgen::limbIndex(Limb::UpperArmL)] = {-45, 0, 6};
    stride[meshgen::limbIndex(Limb::LowerArmL)] = {85, 0, 0};
    stride[meshgen::limbIndex(Limb::UpperLegL)] = {45, 0, 0};
    stride[meshgen::limbIndex(Limb::LowerLegL)] = {-25, 0, 0};
    stride[meshgen::limbIndex(Limb::UpperLegR)] = {-35, 0, 0};
    stride[meshgen::limbIndex(Limb::LowerLegR)] = {-75, 0, 0};
    punch = guard;
    punch[meshgen::limbIndex(Limb::UpperArmR)] = {88, 0, 0};
    punch[meshgen::limbIndex(Limb::LowerArmR)] = {4, 0, 0};
    const struct {
        const char* name;
        engine::anim::Pose pose;
    } poses[] = {{"guard", guard}, {"stride", stride}, {"punch", punch}};
    for (const auto& [name, pose] : poses) {
        engine::anim::BoneMatrices skin{};
        engine::anim::skinMatrices(pose, skin);
        for (bool side : {false, true}) {
            const Silhouette f(fine, skin, side), c(coarse, skin, side);
            // Within 4 cm either way: about half a coarse cell.
            EXPECT_LT(c.outside(f, 2), f.area / 100)
                << name << (side ? " side" : " front")
                << ": coarse parts where the fine mesh has none: " << c.outside(f, 2) << " of " << f.area;
            EXPECT_LT(f.outside(c, 2), f.area / 100)
                << name << (side ? " side" : " front")
                << ": fine parts the coarse mesh lacks: " << f.outside(c, 2) << " of " << f.area;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fighters, EveryBody, ::testing::ValuesIn(allBodies()));

TEST(SkinWeights, LimbsFollowTheirOwnBonesAndBlendAtTheJoint) {
    const MeshLod lod = meshBody(body("boxer"), kMeshLevels[0]);
    const auto bind = engine::anim::boneTransforms(engine::anim::bindPose());
    const auto& rig = engine::anim::skeleton();
    const auto along = [&](Limb l, float t) {
        const auto i = static_cast<std::size_t>(l);
        return Vec3(bind[i] * Vec4(rig[i].direction * rig[i].length * t, 1));
    };
    // The weight of `limb` at the vertex nearest `p`.
    const auto weightNear = [&](Vec3 p, Limb limb) {
        const SkinnedVertex* best = nullptr;
        for (const SkinnedVertex& v : lod.vertices)
            if (!best || glm::length(position(v) - p) < glm::length(position(*best) - p)) best = &v;
        int w = 0;
        for (int k = 0; k < 4; ++k)
            if (best->joints[k] == static_cast<std::uint8_t>(limb)) w += best->weights[k];
        return w;
    };
    EXPECT_GT(weightNear(along(Limb::LowerArmR, 0.5f), Limb::LowerArmR), 230);
    EXPECT_GT(weightNear(along(Limb::UpperLegL, 0.5f), Limb::UpperLegL), 230);
    EXPECT_GT(weightNear(along(Limb::Head, 0.6f) + Vec3(0, 0, -0.15f), Limb::Head), 230);
    const int elbowUpper = weightNear(along(Limb::LowerArmR, 0.f), Limb::UpperArmR);
    EXPECT_GT(elbowUpper, 40) << "the elbow blends both arm bones";
    EXPECT_LT(elbowUpper, 215);
}

TEST(BodyDescription, RefusesWhatItCannotBuildNamingTheField) {
    const std::string good =
        R"({"name": "x", "skin": [0.9, 0.7, 0.6], "gloves": {"style": "boxing", "color": [1, 0, 0]},
        "shorts": {"style": "boxing", "color": [1, 0, 0]}, "shoes": {"style": "boots", "color": [0, 0, 0]},
        "face": {"brows": [0, 0, 0]})";
    BodyShape shape;
    std::string error;
    ASSERT_TRUE(parseBodyDescription(good + "}", "good.json", shape, error)) << error;
    const struct {
        std::string json, mentions;
    } cases[] = {
        // Each names the line of the value that is wrong, or of the object that lacks it.
        {good + ",\n" + R"("hair": {"style": "afro", "color": [0, 0, 0]}})",
         "bad.json:4: field 'hair.style'"},
        {good + R"(, "proportions": {"chest": 3}})", "bad.json:3: field 'proportions.chest' is 3"},
        {good + ",\n" + R"("hair": {"style": "short"}})", "bad.json:4: missing field 'hair.color'"},
        {R"({"name": "x", "skin": [2, 0, 0]})", "bad.json:1: field 'skin' has a channel outside"},
        {R"({"skin": [1, 1, 1]})", "bad.json:1: missing field 'name'"},
        {good, "bad.json:3:"},  // unterminated
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(parseBodyDescription(c.json, "bad.json", shape, error)) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.rfind("bad.json", 0), 0u) << error;
    }
}

std::vector<unsigned char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MeshFile, WritesWhatTheGameLoadsAndTheGameRefusesDamage) {
    const BodyShape shape = body("kickboxer");
    const std::vector<MeshLod> lods = {meshBody(shape, kMeshLevels[0]), meshBody(shape, kMeshLevels[1])};
    const std::string path =
        (std::filesystem::temp_directory_path() / ("meshgen_test_" + std::to_string(::getpid()) + ".skin"))
            .string();
    std::string error;
    ASSERT_TRUE(writeMeshFile(path, lods, error)) << error;
    const std::vector<unsigned char> bytes = readAll(path);
    std::remove(path.c_str());

    const auto mesh = engine::render::SkinnedMesh::parse(bytes, "kickboxer", error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->lods.size(), 2u);
    EXPECT_EQ(mesh->lods[1].indices, lods[1].indices);
    EXPECT_EQ(mesh->lods[0].vertices.size(), lods[0].vertices.size());
    EXPECT_FLOAT_EQ(mesh->height, meshHeight(lods[0]));

    const auto damaged = [&](std::size_t at, unsigned char value) {
        std::vector<unsigned char> b = bytes;
        b[at] = value;
        return b;
    };
    const std::size_t firstIndex = 20 + 8 + lods[0].vertices.size() * sizeof(SkinnedVertex);
    const struct {
        std::vector<unsigned char> bytes;
        const char* mentions;
    } cases[] = {
        {damaged(0, 'X'), "bad header"},
        {damaged(4, 9), "version"},
        {damaged(8, 3), "skeleton"},
        {std::vector<unsigned char>(bytes.begin(), bytes.end() - 7), "truncated"},
        {damaged(firstIndex + 1, 0xff), "indexes past"},
        {damaged(20 + 8 + 28, 40), "bone"},  // the first vertex's first joint
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(engine::render::SkinnedMesh::parse(c.bytes, "kickboxer", error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// The builder places parts by the fighter's limbs, so a rig that lists other bones, or these in
// another order, would skin a mesh to the wrong bones: it is refused and the rig in use stays.
TEST(FighterRig, ARigWithoutTheFightersLimbsInOrderIsRefused) {
    std::ifstream in(BRAWLER_RIG_FILE);
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::size_t lastBone = good.rfind(",\n    {\"name\": \"LowerLegR\"");
    ASSERT_NE(lastBone, std::string::npos);
    const struct {
        std::string text;
        const char* mentions;
    } cases[] = {
        {replaced("\"name\": \"Head\"", "\"name\": \"Skull\""), "bone 2 is 'Skull', the fighter's is 'Head'"},
        {good.substr(0, lastBone) + "\n  ]\n}\n", "the fighter rig has 11 bones, this one 10"},
        {replaced("\"length\": 0.15", "\"length\": \"long\""), "bones[0].length"},
    };
    const std::string path =
        (std::filesystem::temp_directory_path() / ("meshgen_rig_" + std::to_string(::getpid()) + ".json"))
            .string();
    const std::size_t before = engine::anim::skeleton().size();
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary) << c.text;
        std::string error;
        EXPECT_FALSE(useFighterRig(path, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(engine::anim::skeleton().size(), before);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace meshgen
