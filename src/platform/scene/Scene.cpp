#include "platform/scene/Scene.h"

#include <new>

#include "platform/base/Checks.h"

namespace pel {

namespace {
constexpr std::size_t kChunkNodes = 512;
}

struct Scene::Chunk {
    alignas(SceneNode) unsigned char bytes[sizeof(SceneNode) * kChunkNodes];
    SceneNode* at(std::size_t i) { return std::launder(reinterpret_cast<SceneNode*>(bytes) + i); }
};

Scene::Scene() {
    root_ = allocate();
    root_->name_ = "root";
}

Scene::~Scene() {
    tearingDown_ = true;
    freeSubtree(root_);
    // Every node constructed in a chunk was destroyed by freeSubtree or still sits on the free list.
    for (SceneNode* n = freeList_; n;) {
        SceneNode* next = n->parent_;
        unpoisonFree(n);
        n->~SceneNode();
        n = next;
    }
}

void Scene::reserveNodes(std::size_t count) {
    std::size_t have = 0;
    for (SceneNode* n = freeList_; n; n = n->parent_) ++have;
    while (have < count) {
        // Not zeroed: every node is constructed in place below, and a chunk is 96 KB.
        auto chunk = std::make_unique_for_overwrite<Chunk>();
        for (std::size_t i = kChunkNodes; i-- > 0;) {
            SceneNode* n = new (chunk->at(i)) SceneNode(*this);
            n->parent_ = freeList_;
            freeList_ = n;
            poisonFree(n);
        }
        chunks_.push_back(std::move(chunk));
        have += kChunkNodes;
    }
}

// A free node keeps its members constructed, ready for reuse; under the sanitizer everything but
// the free-list link and the generation is off limits until then.
void Scene::poisonFree(SceneNode* node) {
    const auto* body = reinterpret_cast<const unsigned char*>(&node->children_);
    checks::poison(body, reinterpret_cast<const unsigned char*>(node + 1) - body);
}

void Scene::unpoisonFree(SceneNode* node) {
    const auto* body = reinterpret_cast<const unsigned char*>(&node->children_);
    checks::unpoison(body, reinterpret_cast<const unsigned char*>(node + 1) - body);
}

SceneNode* Scene::allocate() {
    if (!freeList_) reserveNodes(1);
    SceneNode* n = freeList_;
    PEL_ASSERT(!n->alive_, "a live scene node on the pool's free list");
    unpoisonFree(n);
    freeList_ = n->parent_;
    // Large clones take nodes by the thousand from a pool far larger than the cache: start fetching the
    // next one while this one is filled.
    if (freeList_) prefetchNode(freeList_);
    n->parent_ = nullptr;
    n->alive_ = true;
    ++live_;
    return n;
}

void Scene::release(SceneNode* node) {
    PEL_ASSERT(node->alive_, "a scene node released twice");
    node->reset();
    node->alive_ = false;
    ++node->generation_;
    node->parent_ = freeList_;
    freeList_ = node;
    --live_;
    poisonFree(node);
}

SceneNode& Scene::createNode(std::string_view name, SceneNode* parent) {
    SceneNode* n = allocate();
    n->name_ = name;
    SceneNode* p = parent ? parent : root_;
    n->parent_ = p;
    p->children_.push_back(n);
    return *n;
}

void Scene::queueDestroy(SceneNode* node) {
    pendingDestroy_.push_back({node, node->generation_});
    for (auto& l : doomListeners_) l(*node);
}

void Scene::componentAdded(Component& c) {
    for (auto& l : componentListeners_) l(c);
}

SceneNode& Scene::copyTree(const SceneNode& source, SceneNode* parent, CloneMap& map, std::vector<Component*>& copied) {
    SceneNode& n = createNode(source.name_, parent);
    n.localPosition_ = source.localPosition_;
    n.localRotation_ = source.localRotation_;
    n.localScale_ = source.localScale_;
    n.activeSelf_ = source.activeSelf_;
    map.add(&source, &n);
    for (const auto& c : source.components_) {
        if (auto copy = c->clone()) {
            copied.push_back(copy.get());
            n.attach(std::move(copy));
        }
    }
    if (source.children_.size() > 1) n.children_.reserve(source.children_.size());
    for (const SceneNode* c : source.children_) copyTree(*c, &n, map, copied);
    return n;
}

SceneNode& Scene::instantiate(const SceneNode& source, SceneNode* parent) {
    // Scratch kept between clones: a scene may clone thousands of small templates in a row. A clone
    // started from an onCloned hook gets its own lists.
    CloneMap localMap;
    std::vector<Component*> localCopied;
    const bool outer = cloneDepth_ == 0;
    CloneMap& map = outer ? cloneMap_ : localMap;
    std::vector<Component*>& copied = outer ? cloneCopied_ : localCopied;
    map.clear();
    copied.clear();
    ++cloneDepth_;
    SceneNode& top = copyTree(source, parent, map, copied);
    for (Component* c : copied) c->onCloned(map);
    --cloneDepth_;
    return top;
}

void Scene::freeSubtree(SceneNode* node) {
    PEL_ASSERT(node->alive_, "a scene node freed twice");
    forEachChildAhead<true>(*node, [this](SceneNode& c) {
        c.parent_ = nullptr;  // detached by the parent's own release
        freeSubtree(&c);
    });
    node->children_.clear();
    for (auto& c : node->components_) c->onDestroy();
    if (!tearingDown_)
        for (auto& l : destroyListeners_) l(*node);
    if (node->parent_) {
        auto& s = node->parent_->children_;
        for (auto it = s.begin(); it != s.end(); ++it)
            if (*it == node) {
                s.erase(it);
                break;
            }
    }
    release(node);
}

void Scene::flushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> batch;
        batch.swap(pendingDestroy_);
        // Nodes under another pending node go with it; free only the topmost ones.
        std::vector<PendingDestroy> tops;
        tops.reserve(batch.size());
        for (const PendingDestroy& entry : batch) {
            // Queued in the last pass by an onDestroy while its subtree was going anyway: already
            // freed, and perhaps handed out again as a new node that has an entry of its own.
            if (!entry.current()) continue;
            SceneNode* n = entry.node;
            PEL_ASSERT(n->alive_ && n->destroyPending_, "a queued node neither freed nor pending");
            bool covered = false;
            for (const SceneNode* p = n->parent_; p && !covered; p = p->parent_) covered = p->destroyPending_;
            if (!covered) tops.push_back(entry);
        }
        // Detach the tops with one pass per parent: a dropped subtree often holds thousands of siblings.
        std::vector<SceneNode*> parents;
        for (const PendingDestroy& entry : tops) {
            SceneNode* p = entry.node->parent_;
            if (p && !p->leaving_) {
                p->leaving_ = true;
                parents.push_back(p);
            }
        }
        for (SceneNode* p : parents) {
            p->leaving_ = false;
            p->children_.eraseIf([](const SceneNode* c) { return c->destroyPending_; });
        }
        for (const PendingDestroy& entry : tops) {
            // An onDestroy of an earlier top may have moved this one into its own subtree.
            if (!entry.current()) continue;
            entry.node->parent_ = nullptr;
            freeSubtree(entry.node);
        }
    }
}

}  // namespace pel
