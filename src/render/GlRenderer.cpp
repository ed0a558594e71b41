/*
 * Joins the list builders, which need no GL, to the submitter that draws their lists. beginFrame
 * has to come first in a frame: it stores the drawable size that both draw methods pass to their
 * builders, and clears the target.
 */
#include "render/GlRenderer.h"

#include <algorithm>

#include "render/DrawList.h"
#include "render/GlSubmitter.h"
#include "render/InterfaceListBuilder.h"
#include "render/SceneListBuilder.h"

namespace pel {

struct GlRenderer::Impl {
    SceneListBuilder sceneBuilder;
    InterfaceListBuilder interfaceBuilder;
    SceneDrawList scene;
    InterfaceDrawList interfaceList;
    GlSubmitter submitter;
    int width = 1, height = 1;
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(const FontAtlas& font, std::string* error) {
    // The builder is handed the font's address, not a copy, so the font should outlive the drawing
    // of the interface.
    impl_->interfaceBuilder.setFont(&font);
    return impl_->submitter.init(font, error);
}

void GlRenderer::setBatching(bool cards, bool worldBatches) {
    impl_->sceneBuilder.options.cards = cards;
    impl_->sceneBuilder.options.worldBatches = worldBatches;
}

void GlRenderer::setInstancing(bool on) { impl_->sceneBuilder.options.instancing = on; }

void GlRenderer::beginFrame(int drawableWidth, int drawableHeight, const Color& background) {
    // At least 1 each way, so a 0 by 0 drawable gives drawScene an aspect ratio of 1 instead of a
    // division by zero.
    impl_->width = std::max(drawableWidth, 1);
    impl_->height = std::max(drawableHeight, 1);
    impl_->submitter.beginFrame(impl_->width, impl_->height, background);
}

void GlRenderer::drawScene(const SceneNode& root, const Camera& camera) {
    Impl& s = *impl_;
    s.sceneBuilder.build(root, camera, static_cast<float>(s.width) / static_cast<float>(s.height), s.scene);
    s.submitter.submit(s.scene);
}

void GlRenderer::drawInterface(const std::vector<UiDrawItem>& items) {
    Impl& s = *impl_;
    s.interfaceBuilder.build(items, Vec2(static_cast<float>(s.width), static_cast<float>(s.height)), s.interfaceList);
    s.submitter.submit(s.interfaceList);
}

const FrameStats& GlRenderer::stats() const { return impl_->submitter.stats(); }

void GlRenderer::finish() const { impl_->submitter.finish(); }

Texture GlRenderer::readPixels() const { return impl_->submitter.readPixels(); }

}  // namespace pel
