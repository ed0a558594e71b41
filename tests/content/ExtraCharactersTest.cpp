/*
 * Puts every extra worker of the customisation catalogue into a level and checks the model it
 * shows, then checks the shared figure meshes directly against a standard worker's. The catalogue
 * index ties everything together: it selects the worker's character node, its figure mesh, its
 * portrait colour and its row in kExtraCharacters, so these must keep the same order. Distinctness
 * is tested by collecting text keys in sets, where a duplicate makes the set smaller than the
 * catalogue.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/ExtraCharacters.h"
#include "content/meshes/ExtraWorkerMeshes.h"
#include "factory/CrewFixture.h"
#include "platform/scene/MeshRenderer.h"
#include "ui/PanelCustimization.h"
#include "ui/PanelMain.h"

namespace pel::test {

namespace {

using Pose = SceneMeshes::Pose;

// The models of `w` a player can see: active in the scene with a renderer that draws.
std::vector<const MeshRenderer*> shownModels(const WorkerPC& w) {
    // Activity is asked of the whole hierarchy, so a model that is switched on under an inactive
    // parent does not count. Empty slots in the character list are skipped.
    std::vector<const MeshRenderer*> shown;
    for (const SceneNode* c : w.characters) {
        const MeshRenderer* r = c ? c->getComponent<MeshRenderer>() : nullptr;
        if (c && c->activeInHierarchy() && r && r->enabled && r->mesh) shown.push_back(r);
    }
    return shown;
}

// Joins the vertex positions in order, with the six decimals of to_string. Colours and triangles
// are left out, so two figures that differ only in those share a key.
std::string shapeKey(const Mesh& m) {
    std::string key;
    for (const MeshVertex& v : m.vertices)
        key += std::to_string(v.position.x) + "," + std::to_string(v.position.y) + "," + std::to_string(v.position.z) + ";";
    return key;
}

}  // namespace

class ExtraCharactersTest : public CrewFixture {};

TEST_F(ExtraCharactersTest, EveryCatalogueEntryShowsExactlyOneModelOfItsOwn) {
    const auto& catalogue = mc().pm->panelCustimization->extraWrokerProperties;
    ASSERT_EQ(catalogue.size(), static_cast<std::size_t>(kExtraCharacterCount));
    std::set<std::string> shapes;
    std::set<std::string> bodies;
    for (const ExtraWorkerProperty& entry : catalogue) {
        SCOPED_TRACE("catalogue entry " + std::to_string(entry.index));
        // The workers pile up in one level over the loop, so the count is compared with the one
        // just before, and the new worker is the last.
        const std::size_t before = level->currentWorkers.size();
        level->addExtraWorker(ExtraWorker{entry.index, entry.capasity, entry.speed});
        ASSERT_EQ(level->currentWorkers.size(), before + 1);
        const WorkerPC& w = *level->currentWorkers.back();
        stepFrames(1);
        const auto shown = shownModels(w);
        ASSERT_EQ(shown.size(), 1u);
        const SceneNode& model = shown.front()->node();
        EXPECT_EQ(&model, w.characters.at(static_cast<std::size_t>(entry.index)));
        EXPECT_TRUE(w.parentPicieNode && w.parentPicieNode->isChildOf(&model)) << "pieces ride on the shown model";
        // Compares addresses: the worker must use the shared mesh itself, and an equal copy would
        // fail.
        EXPECT_EQ(shown.front()->mesh, &ExtraWorkerMeshes::shared().figure(entry.index, Pose::Idle));
        shapes.insert(shapeKey(*shown.front()->mesh));
        const Color body = shown.front()->materials.at(SceneMeshes::kClothesSlot).color;
        bodies.insert(std::to_string(body.r) + "," + std::to_string(body.g) + "," + std::to_string(body.b));
        EXPECT_EQ(mc().pm->panelCustimization->portraitFor(entry.index), body) << "the portrait wears the model's colour";
    }
    EXPECT_EQ(shapes.size(), catalogue.size()) << "every kind has a figure of its own";
    EXPECT_EQ(bodies.size(), catalogue.size()) << "every kind has a colour of its own";
}

TEST_F(ExtraCharactersTest, FiguresStandOnTheFloorPoseLikeTheCrewAndGrowWithTheirCapacity) {
    const auto& catalogue = mc().pm->panelCustimization->extraWrokerProperties;
    const ExtraWorkerMeshes& meshes = ExtraWorkerMeshes::shared();
    for (const ExtraWorkerProperty& entry : catalogue) {
        SCOPED_TRACE("catalogue entry " + std::to_string(entry.index));
        std::set<std::string> poses;
        for (int p = 0; p < SceneMeshes::kPoseCount; ++p) {
            const Mesh& m = meshes.figure(entry.index, static_cast<Pose>(p));
            EXPECT_EQ(m.materialSlots(), ExtraWorkerMeshes::kSlotCount);
            EXPECT_FALSE(m.submeshes[ExtraWorkerMeshes::kGearSlot].empty()) << "the gear shows in every pose";
            const float size = kExtraCharacters[static_cast<std::size_t>(entry.index)].size;
            // The lowest point must scale with the figure. Where the standard pose touches 0,
            // every size does too; a lowest point of -0.02 at size 1.5 would have to be -0.03.
            EXPECT_NEAR(m.boundsMin.y, size * SceneMeshes::shared().worker(static_cast<Pose>(p)).boundsMin.y, 1e-5f)
                << "feet where a standard worker's are";
            poses.insert(shapeKey(m));
        }
        EXPECT_EQ(poses.size(), static_cast<std::size_t>(SceneMeshes::kPoseCount));
    }
    // A stronger hand is a bigger figure: capacity 2 stands as tall as a standard worker, 5 the tallest.
    const auto height = [&](int kind) { return meshes.figure(kind, Pose::Idle).boundsMax.y; };
    // Goes through all ordered pairs. Entries of equal capacity, and an entry paired with itself,
    // fail the strict comparison and are not held to any order.
    for (const ExtraWorkerProperty& a : catalogue)
        for (const ExtraWorkerProperty& b : catalogue)
            if (a.capasity < b.capasity) {
                EXPECT_LT(kExtraCharacters[static_cast<std::size_t>(a.index)].size,
                          kExtraCharacters[static_cast<std::size_t>(b.index)].size)
                    << a.index << " and " << b.index;
            }
    // Measures the built mesh, not the size table: kind 11 must be more than a quarter taller than
    // the standard worker in the same pose.
    EXPECT_GT(height(11), 1.25f * SceneMeshes::shared().worker(Pose::Idle).boundsMax.y);
}

}  // namespace pel::test
