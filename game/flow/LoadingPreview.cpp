#include "flow/LoadingPreview.h"

#include "core/Random.h"
#include "level/LevelCaption.h"
#include "level/ProgressStore.h"
#include "render/SkinnedModel.h"

namespace game {
namespace {

const std::string& at(const std::vector<std::string>& list, std::size_t index) {
    static const std::string none;
    return index < list.size() ? list[index] : none;
}

}  // namespace

std::size_t LoadingPreview::tipIndex(std::uint64_t seed, std::uint32_t visit, std::size_t count) {
    if (count == 0) return 0;
    // The seed picks where the round starts; each visit moves on by one, so no tip comes twice in a
    // row and every one comes before any repeats.
    std::uint64_t h = seed * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return static_cast<std::size_t>((h + visit) % count);
}

void LoadingPreview::onLoaded() {
    // Visits are counted from the seed last set: a replay, or a script that sets the seed again,
    // sees the same tips in the same order.
    static std::uint32_t countedSeeding = 0;
    static std::uint32_t visits = 0;
    const std::uint64_t seed = engine::Random::seeded();
    if (engine::Random::timesSeeded() != countedSeeding) {
        countedSeeding = engine::Random::timesSeeded();
        visits = 0;
    }
    const std::uint32_t visit = visits++;

    const std::int32_t level = ProgressStore::get(SavedEntry::SelectedLevel);
    const std::size_t index = level >= 0 ? static_cast<std::size_t>(level) : titles.size();
    if (auto* label = levelLabel.get(); label && index < titles.size())
        label->text = levelCaption(level, titles[index], std::string());
    if (auto* label = rivalLabel.get(); label && !at(rivals, index).empty())
        label->text = "vs " + rivals[index];
    if (auto* label = styleLabel.get()) label->text = at(rivalStyles, index);
    if (engine::GameObject* figure = rivalFigure.get()) {
        auto* model = figure->getComponent<engine::render::SkinnedModel>();
        if (model && !at(rivalMeshes, index).empty()) model->mesh = rivalMeshes[index];
        // A level without a rival shows no stranger.
        figure->setActive(model && !at(rivalMeshes, index).empty());
    }
    auto* label = tipLabel.get();
    if (!label) return;
    const std::string& own = at(rivalTips, index);
    const std::size_t count = tips.size() + (own.empty() ? 0 : 1);
    if (count == 0) return;
    const std::size_t pick = tipIndex(seed, visit, count);
    label->text = "Tip: " + (pick < tips.size() ? tips[pick] : own);
}

void LoadingPreview::reflect(engine::TypeBuilder<LoadingPreview>& t) {
    t.field("titles", &LoadingPreview::titles);
    t.field("rivals", &LoadingPreview::rivals);
    t.field("rivalMeshes", &LoadingPreview::rivalMeshes);
    t.field("rivalTips", &LoadingPreview::rivalTips);
    t.field("rivalStyles", &LoadingPreview::rivalStyles);
    t.field("tips", &LoadingPreview::tips);
    t.field("levelLabel", &LoadingPreview::levelLabel);
    t.field("rivalLabel", &LoadingPreview::rivalLabel);
    t.field("tipLabel", &LoadingPreview::tipLabel);
    t.field("styleLabel", &LoadingPreview::styleLabel);
    t.field("rivalFigure", &LoadingPreview::rivalFigure);
}

}  // namespace game
