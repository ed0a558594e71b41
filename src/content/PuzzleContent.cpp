#include "content/PuzzleContent.h"

#include <algorithm>
#include <vector>

#include "content/meshes/JigsawMesh.h"
#include "content/meshes/PuzzleMeshes.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/MeshRenderer.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace pel {

namespace {

// Cardboard sides, a darker back, a two-shade frame and the pale stone of diamond pieces.
const Material kSide{Color::rgba(0.93f, 0.9f, 0.84f)};
const Material kBottom{Color::rgba(0.55f, 0.52f, 0.48f)};
const Material kCheckerLight{Color::rgba(0.86f, 0.84f, 0.8f)};
const Material kCheckerDark{Color::rgba(0.74f, 0.72f, 0.68f)};
const Material kAqua{Color::rgba(0.55f, 0.92f, 0.95f)};

MeshRenderer& addRenderer(SceneNode& node, const Mesh* mesh, MaterialList materials) {
    auto& r = node.addComponent<MeshRenderer>();
    r.mesh = mesh;
    r.materials = std::move(materials);
    return r;
}

void buildShapeTemplates(Scene& scene, SceneNode& parent, const Material& picture) {
    const PuzzleMeshes& meshes = PuzzleMeshes::shared();
    for (int l = 0; l < 3; ++l)
        for (int u = 0; u < 3; ++u)
            for (int r = 0; r < 3; ++r)
                for (int d = 0; d < 3; ++d) {
                    if (!JigsawMesh::hasTemplate(l, u, r, d)) continue;
                    SceneNode& n = scene.createNode(JigsawMesh::templateName(l, u, r, d), &parent);
                    addRenderer(n, meshes.jigsaw(l, u, r, d), {picture, kSide, kBottom});
                }
}

void buildGemTemplates(Scene& scene, SceneNode& parent) {
    const PuzzleMeshes& meshes = PuzzleMeshes::shared();
    for (int k = 0; k < GemMesh::kStyles; ++k) {
        const Mesh* mesh = meshes.gem(k);
        addRenderer(scene.createNode(mesh->name, &parent), mesh, {kAqua});
    }
}

// In name order, as the piece's lookup prefers. Each gem gives its mark the ink that suits it.
void buildColorMarkTemplates(Scene& scene, SceneNode& parent) {
    const PuzzleMeshes& meshes = PuzzleMeshes::shared();
    std::vector<const Mesh*> marks;
    for (int k = 0; k < kColorMarkCount; ++k) marks.push_back(&meshes.colorMark(static_cast<ColorMark>(k)));
    std::sort(marks.begin(), marks.end(), [](const Mesh* a, const Mesh* b) { return a->name < b->name; });
    for (const Mesh* mesh : marks) addRenderer(scene.createNode(mesh->name, &parent), mesh, {Material{}});
}

// Seven nodes: the piece, its shape holder, frame edge, the two flat quads, the contact volume and
// the diamond back plate. Everything but the holder starts hidden; the looks show what they need.
PiciePC& buildPieceTemplate(Scene& scene, SceneNode& puzzleNode, const Material& picture) {
    const Mesh* quad = &PuzzleMeshes::shared().quad();
    SceneNode& root = scene.createNode("SamplePicies", &puzzleNode);
    auto& piece = root.addComponent<PiciePC>();
    piece.material_aqua = kAqua;

    // A bare holder: the shape clone under it brings the mesh and its renderer.
    piece.puzzleObj = &scene.createNode("PuzzleObj", &root);

    auto hiddenQuad = [&](const char* name, float height, const Material& m) -> SceneNode& {
        SceneNode& n = scene.createNode(name, &root);
        n.setLocalPosition(Vec3(0.f, height, 0.f));
        n.setActive(false);
        addRenderer(n, quad, {m});
        return n;
    };
    // The frame edge and the frame quad lie under the slot's shape; the flat picture quad is level
    // with the top of the shape it replaces.
    piece.gameGroundEdges = &hiddenQuad("GroundEdges", 0.02f, kCheckerLight);
    piece.puzzleObjOptimize = &hiddenQuad("ObjOptimize", JigsawMesh::kThickness, picture);
    piece.puzzleGroundOptimize = &hiddenQuad("GroundOptimize", JigsawMesh::kThickness * 0.5f, kCheckerLight);

    SceneNode& catchNode = scene.createNode("Catch", &root);
    catchNode.setActive(false);
    auto& volume = catchNode.addComponent<TriggerVolume>();
    volume.setBox(Vec3(0.45f, 0.5f, 0.45f), Vec3(0.f, 0.5f, 0.f));  // one cell, standing on the frame
    auto& zbCatch = catchNode.addComponent<ZBCatch>();
    zbCatch.catchType = EnumCatchType::PicieGround;
    zbCatch.catchReceiver = &piece;
    volume.listener = &zbCatch;
    piece.zBCatch = &zbCatch;

    piece.picieDiamondBack = &hiddenQuad("DiamondBack", 0.01f, kAqua);
    return piece;
}

}  // namespace

void buildPuzzleContent(Engine& engine, LevelControl& levelControl) {
    Scene& scene = engine.scene();
    const Material picture = levelControl.puzzleMaterial ? *levelControl.puzzleMaterial : Material{};
    // The templates are cloned, never drawn where they stand.
    if (SceneNode* shapes = levelControl.samplePiciesType1Parent) {
        shapes->setActive(false);
        buildShapeTemplates(scene, *shapes, picture);
    }
    if (SceneNode* gems = levelControl.samplePiciesType2Parent) {
        gems->setActive(false);
        buildGemTemplates(scene, *gems);
    }
    if (SceneNode* marks = levelControl.sampleColorMarksParent) {
        marks->setActive(false);
        buildColorMarkTemplates(scene, *marks);
    }
    if (PuzzlePC* puzzle = levelControl.samplePuzzle) {
        SceneNode& node = puzzle->node();
        puzzle->parentPicieGround = &scene.createNode("PicieGround", &node);
        puzzle->parentPicieGame = &scene.createNode("PicieGame", &node);
        puzzle->puzzlePicture = levelControl.puzzleMaterial;
        puzzle->puzzleGroundMaterials = {kCheckerLight, kCheckerDark};
        puzzle->samplePicies = &buildPieceTemplate(scene, node, picture);
    }
}

}  // namespace pel
