#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/scene/SceneNode.h"

namespace pel {

class Engine;

// Owns every node of the game scene. Nodes come from a chunked pool so that cloning thousands of
// small templates does not churn the heap; destroyed nodes return to it at the end of the frame.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneNode& root() { return *root_; }
    // The engine this scene runs in, for components that need the loop, animations or the store.
    Engine* engine() const { return engine_; }
    void setEngine(Engine* engine) { engine_ = engine; }
    // The screen the scene is shown on (pixels), kept by the engine that runs it; none for a scene
    // in no engine. Cameras read it when they project.
    std::optional<Vec2> screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }

    // A new empty node under `parent` (nullptr: the root).
    SceneNode& createNode(std::string_view name, SceneNode* parent = nullptr);
    // A copy of `source` and its subtree with their components, placed under `parent` (nullptr: the
    // root) with the source's local placement. The copy is active as the source is.
    SceneNode& instantiate(const SceneNode& source, SceneNode* parent = nullptr);

    // Nodes whose destroy() was called this frame are removed here; called once per frame.
    void flushDestroyed();
    bool hasPendingDestroys() const { return !pendingDestroy_.empty(); }

    // Told about every node just before it is freed (animations, timers and volumes drop it).
    using NodeListener = std::function<void(SceneNode&)>;
    void addDestroyListener(NodeListener listener) { destroyListeners_.push_back(std::move(listener)); }
    // Told about the top of a subtree the moment destroy() marks it, so the doomed objects stop
    // acting (timers, tasks, animations) for the rest of the frame instead of touching live ones.
    // The listener walks the subtree itself (visitSubtree): then it can settle all of its nodes in
    // one go.
    void addDoomListener(NodeListener listener) { doomListeners_.push_back(std::move(listener)); }
    // `visit(node)` for `top` and every node under it, parents before children. The visit must not
    // change the tree.
    template <class Visit>
    void visitSubtree(SceneNode& top, Visit visit) {
        visit(top);
        forEachChildAhead<false>(top, [this, &visit](SceneNode& c) { visitSubtree(c, visit); });
    }
    // Told about every component attached to a node of this scene (volumes register themselves).
    using ComponentListener = std::function<void(Component&)>;
    void addComponentListener(ComponentListener listener) { componentListeners_.push_back(std::move(listener)); }

    // Told about a node whose subtree may just have become active in the hierarchy: it was switched
    // on, or moved under another parent. Switching off and destruction are not told; whoever keeps
    // track of active nodes sees those when it next looks at what it tracks.
    void addActivationListener(NodeListener listener) { activationListeners_.push_back(std::move(listener)); }

    std::size_t liveNodeCount() const { return live_; }
    void reserveNodes(std::size_t count);

private:
    friend class SceneNode;
    static void prefetchNode(const SceneNode* node) {
        const char* at = reinterpret_cast<const char*>(node);
        for (std::size_t offset = 0; offset < sizeof(SceneNode); offset += 64) __builtin_prefetch(at + offset, 1);
    }
    // A large subtree going away walks tens of thousands of nodes nobody touched for a while, most of them
    // in wide and shallow trees (many siblings, each with a handful of leaves): while visiting a
    // child, fetch the nodes of the siblings a few ahead, the children of nearer ones and, when
    // the walk reads them, the components of the nearest.
    template <bool kComponents, class Visit>
    void forEachChildAhead(SceneNode& node, Visit visit) {
        const auto& kids = node.children_;
        const std::size_t n = kids.size();
        constexpr std::size_t kAhead = 4;
        for (std::size_t i = 0; i < n && i < kAhead; ++i) prefetchNode(kids[i]);
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) prefetchNode(kids[i + kAhead]);
            if (i + 2 < n) prefetchInside<kComponents>(kids[i + 2]);
            if constexpr (kComponents)
                if (i + 1 < n) prefetchChildComponents(kids[i + 1]);
            visit(*kids[i]);
        }
    }
    template <bool kComponents>
    static void prefetchInside(const SceneNode* node) {
        const auto& kids = node->children_;
        for (std::size_t i = 0; i < kids.size() && i < kPrefetchKids; ++i) prefetchNode(kids[i]);
        if constexpr (kComponents)
            for (const auto& c : node->components_) __builtin_prefetch(c.get());
    }
    static void prefetchChildComponents(const SceneNode* node) {
        const auto& kids = node->children_;
        for (std::size_t i = 0; i < kids.size() && i < kPrefetchKids; ++i)
            for (const auto& c : kids[i]->components_) __builtin_prefetch(c.get());
    }
    static constexpr std::size_t kPrefetchKids = 8;
    SceneNode* allocate();
    void release(SceneNode* node);
    void freeSubtree(SceneNode* node);
    static void poisonFree(SceneNode* node);
    static void unpoisonFree(SceneNode* node);
    void queueDestroy(SceneNode* node);
    void componentAdded(Component& c);  // c wants the notice
    void mayHaveActivated(SceneNode& node) {
        for (auto& l : activationListeners_) l(node);
    }
    SceneNode& copyTree(const SceneNode& source, SceneNode* parent, CloneMap& map, std::vector<Component*>& copied);

    struct Chunk;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    SceneNode* freeList_ = nullptr;
    std::size_t live_ = 0;
    SceneNode* root_ = nullptr;
    // A node queued for destruction with the generation it had then: by the time the entry is
    // read the slot may have been freed with a subtree and handed out again.
    struct PendingDestroy {
        SceneNode* node;
        std::uint32_t generation;
        bool current() const { return node->generation_ == generation; }
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<NodeListener> destroyListeners_;
    std::vector<NodeListener> doomListeners_;
    std::vector<ComponentListener> componentListeners_;
    std::vector<NodeListener> activationListeners_;
    bool tearingDown_ = false;
    CloneMap cloneMap_;  // scratch of the outermost instantiate
    std::vector<Component*> cloneCopied_;
    int cloneDepth_ = 0;
    Engine* engine_ = nullptr;
    std::optional<Vec2> screenSize_;
};

}  // namespace pel
