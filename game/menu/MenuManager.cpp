#include "menu/MenuManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <string>

#include "Names.h"
#include "SceneSwitches.h"
#include "ads/AdRequests.h"
#include "core/Log.h"
#include "core/World.h"
#include "level/ProgressStore.h"
#include "menu/RewardedVideoCalling.h"
#include "platform/Platform.h"

namespace game {
namespace {

constexpr const char* kLog = "menu";
constexpr const char* kFighter1ForSale = "fighter 1 is for sale: showing its buy and video buttons";
constexpr const char* kFighter1Owned = "fighter 1 is owned: showing the select button";
constexpr const char* kBuyByVideo = "fighter 1 unlocked by its reward video";
constexpr const char* kBuy1ByVideo = "fighter 2 unlocked by its reward video";
constexpr const char* kBuy2ByVideo = "fighter 3 unlocked by its reward video";

constexpr const char* kBoughtWhileOwned = "fighter %d is owned already: nothing charged";
constexpr const char* kUnaffordableLabel = "BUY %d (need %d)";
constexpr const char* kNotEnough = "Not enough coins: %d more needed";
// A buy button the balance cannot cover: still there, but plainly not payable yet.
const engine::Vec3 kUnaffordableColour{0.32f, 0.33f, 0.37f};
const engine::Vec3 kUnaffordableLabelColour{0.72f, 0.73f, 0.78f};

constexpr std::int32_t kFirstLevel = 0;
constexpr std::int32_t kLastLevel = 9;
constexpr std::int32_t kLastSoldFighter = 3;

// What each purchase sells: Buy, Buy1 and Buy2 differ only in these. Entry k is fighter k+1.
struct Offer {
    std::int32_t price;
    const char* videoLog;
};
constexpr Offer kOffers[kLastSoldFighter] = {{100, kBuyByVideo}, {200, kBuy1ByVideo}, {300, kBuy2ByVideo}};

const Offer& offerOf(std::int32_t fighter) {
    return kOffers[static_cast<std::size_t>(fighter - 1)];
}

// Coins short of `price`; a hand-edited save can hold any balance, the lowest one included.
std::int32_t missingFor(std::int32_t price, std::int32_t balance) {
    const std::int64_t missing = static_cast<std::int64_t>(price) - balance;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(missing, 0, INT32_MAX));
}

bool owned(std::int32_t fighter) {
    return ProgressStore::get(ProgressStore::fighterOwned(fighter)) == 1;
}

}  // namespace

std::int32_t MenuManager::SelectedPlayer = 0;

void MenuManager::start() {
    AdRequests::ShowBanner();
    AdRequests::LoadAds();
    // The shown fighter's price entry becomes its index: from the usual start the free fighter's
    // price reads 0 whatever the scene holds.
    if (i >= 0 && static_cast<std::size_t>(i) < PlayerPrice.size())
        PlayerPrice[static_cast<std::size_t>(i)] = i;
    if (auto* music = MainMenuAudio.get()) music->Play();
    Points = ProgressStore::get(SavedEntry::Coins);
    if (auto* label = CoinText.get()) label->text = std::to_string(Points);
    buyLooks_.clear();
    for (const auto& b : BuyButton) {
        const auto* button = b.get() ? b.get()->getComponent<engine::ui::Button>() : nullptr;
        buyLooks_.push_back(button ? BuyLook{button->label, button->color, button->labelColor} : BuyLook{});
    }
    refreshBalance();
    // The count of levels reached is one less than the levels open: level 0 is always open, even
    // when a damaged save holds a negative count.
    unlockLevels =
        std::max<std::int32_t>(1, ProgressStore::add(ProgressStore::get(SavedEntry::LevelsUnlocked), 1));
    // After the last level the count can pass the number of buttons: stop at whichever ends first.
    const auto buttons = static_cast<std::int32_t>(std::min(levelButtons.size(), locks.size()));
    for (std::int32_t k = 0; k < unlockLevels && k < buttons; ++k) {
        if (auto* button = levelButtons[static_cast<std::size_t>(k)].get()) button->interactable = true;
        setActive(locks[static_cast<std::size_t>(k)], false);
    }
    // The keys' focus opens the level choice on the furthest level reached: the one a returning
    // player means to play next.
    const std::int32_t furthest = std::min(unlockLevels, static_cast<std::int32_t>(levelButtons.size())) - 1;
    for (std::size_t k = 0; k < levelButtons.size(); ++k)
        if (auto* button = levelButtons[k].get())
            button->defaultFocus = static_cast<std::int32_t>(k) == furthest;
}

void MenuManager::Play_Button() {
    setActive(MainMenuPanel, false);
    setActive(playerSelectionpanel, true);
}

void MenuManager::Back() {
    setActive(MainMenuPanel, true);
    setActive(playerSelectionpanel, false);
}

void MenuManager::SelectPlayer() {
    SelectedPlayer = i;
    setActive(SelectButton, false);
    // The carousel stays on beneath the level panel, so Back2 only has to close this one.
    setActive(LevelSelectionpanel, true);
}

void MenuManager::Back2() {
    setActive(LevelSelectionpanel, false);
    setActive(playerSelectionpanel, true);
    setActive(SelectButton, true);
}

void MenuManager::Exit() {
    engine::Platform::get().requestQuit();
}

void MenuManager::RateUs() {
    AdRequests::OpenStorePage();
}

void MenuManager::Next() {
    ++i;
    UpdatePlayer();
}

void MenuManager::Previous() {
    --i;
    UpdatePlayer();
}

void MenuManager::UpdatePlayer() {
    // The buttons see the index before it is clamped: one step past either end still refreshes.
    UpdateButtons();
    const auto count = static_cast<std::int32_t>(Players.size());
    if (i > count - 1) i = count - 1;
    if (i < 0) i = 0;
    for (const auto& p : Players) setActive(p, false);
    setActiveAt(Players, static_cast<std::size_t>(i), true);
    if (auto* previous = PreviousArrowButton.get()) previous->interactable = i > 0;
    if (auto* next = NextArrowButton.get()) next->interactable = i < count - 1;
}

void MenuManager::UpdateButtons() {
    // The price rule; below index 1 the price entry is not read. An index past the price list
    // leaves the select button as it is.
    if (i < 1)
        setActive(SelectButton, true);
    else if (static_cast<std::size_t>(i) < PlayerPrice.size())
        setActive(SelectButton, PlayerPrice[static_cast<std::size_t>(i)] < 1);

    if (i < 0 || i > kLastSoldFighter) return;
    if (i == 0) {
        showPair(0, false);
        return;
    }
    const bool owned = ProgressStore::get(ProgressStore::fighterOwned(i)) == 1;
    if (i == 1) engine::logInfo(kLog, owned ? kFighter1Owned : kFighter1ForSale);
    // Only the shown fighter's pair is offered, and only while that fighter is for sale.
    const auto shownPair = static_cast<std::size_t>(i - 1);
    for (std::size_t k = 0; k < kLastSoldFighter; ++k) showPair(k, !owned && k == shownPair);
    if (owned) setActive(SelectButton, true);
}

void MenuManager::showPair(std::size_t k, bool shown) {
    setActiveAt(BuyButton, k, shown);
    setActiveAt(rewardBtn, k, shown);
}

void MenuManager::Buy() {
    purchase(1, RewardedVideoCalling::RewardVideo1);
}
void MenuManager::Buy1() {
    purchase(2, RewardedVideoCalling::RewardVideo2);
}
void MenuManager::Buy2() {
    purchase(3, RewardedVideoCalling::RewardVideo3);
}

void MenuManager::purchase(std::int32_t fighter, bool rewardVideoAsked) {
    // A fighter is paid for once: its buttons are hidden once owned, but a delivery or a key can
    // still lead here.
    if (owned(fighter)) {
        engine::logf(engine::LogLevel::Info, kLog, kBoughtWhileOwned, fighter);
        return;
    }
    const std::int32_t price = offerOf(fighter).price;
    // Coins come first: a fighter on show that the balance covers is paid for.
    if (i == fighter && Points >= price) {
        Points -= price;
        ProgressStore::set(ProgressStore::fighterOwned(fighter), 1);
        ProgressStore::set(SavedEntry::Coins, Points);
        // Its video, if one was asked for and is still to come, has nothing left to unlock.
        if (auto* videos = world().findComponent<RewardedVideoCalling>())
            videos->forgetFighterReward(fighter);
        unlocked(fighter, nullptr);
    } else if (rewardVideoAsked) {
        unlocked(fighter, offerOf(fighter).videoLog);
    } else if (i == fighter) {
        // Neither enough coins nor a video asked for: say so, the button alone cannot.
        char text[64];
        std::snprintf(text, sizeof text, kNotEnough, missingFor(price, Points));
        if (auto* notice = ShopNotice.get()) notice->show(text);
        engine::logf(engine::LogLevel::Info, kLog, "%s", text);
    }
}

void MenuManager::unlockByVideo(std::int32_t fighter) {
    if (fighter < 1 || fighter > kLastSoldFighter) return;
    // A watched video is the payment: nothing is charged, and an owned fighter is left alone.
    if (owned(fighter)) {
        engine::logf(engine::LogLevel::Info, kLog, kBoughtWhileOwned, fighter);
        return;
    }
    unlocked(fighter, offerOf(fighter).videoLog);
}

void MenuManager::unlocked(std::int32_t fighter, const char* how) {
    if (how) {
        engine::logInfo(kLog, how);
        ProgressStore::set(ProgressStore::fighterOwned(fighter), 1);
    }
    showPair(static_cast<std::size_t>(fighter - 1), false);
    setActive(SelectButton, true);
    refreshBalance();
    if (auto* sound = PurchaseAudio.get()) sound->Play();
}

void MenuManager::credit(std::int32_t coins) {
    Points = ProgressStore::add(Points, coins);
    refreshBalance();
}

void MenuManager::refreshBalance() {
    const std::string balance = std::to_string(Points);
    if (auto* label = CoinText.get()) label->text = balance;
    if (auto* label = CarouselCoinText.get()) label->text = balance;
    // What the shop said about the old balance no longer holds.
    if (auto* notice = ShopNotice.get()) notice->clear();
    // A buy button the balance cannot cover stays where the carousel put it, greyed and showing
    // what is missing; a click on it still runs the purchase (a used reward button unlocks).
    for (std::size_t k = 0; k < BuyButton.size() && k < buyLooks_.size() && k < std::size(kOffers); ++k) {
        auto* button = BuyButton[k].get() ? BuyButton[k].get()->getComponent<engine::ui::Button>() : nullptr;
        if (!button) continue;
        const std::int32_t missing = missingFor(kOffers[k].price, Points);
        if (missing <= 0) {
            button->label = buyLooks_[k].label;
            button->color = buyLooks_[k].color;
            button->labelColor = buyLooks_[k].labelColor;
            continue;
        }
        char label[48];
        std::snprintf(label, sizeof label, kUnaffordableLabel, kOffers[k].price, missing);
        button->label = label;
        button->color = kUnaffordableColour;
        button->labelColor = kUnaffordableLabelColour;
    }
}

void MenuManager::levelsController(std::int32_t choice) {
    // The load waits for the end of the frame, so the level is stored before the next scene starts.
    world().requestLoad(names::kLevelIntroScene);
    if (choice >= kFirstLevel && choice <= kLastLevel) ProgressStore::set(SavedEntry::SelectedLevel, choice);
}

void MenuManager::reflect(engine::TypeBuilder<MenuManager>& t) {
    t.field("MainMenuAudio", &MenuManager::MainMenuAudio);
    t.field("PurchaseAudio", &MenuManager::PurchaseAudio);
    t.field("Players", &MenuManager::Players);
    t.field("MainMenuPanel", &MenuManager::MainMenuPanel);
    t.field("playerSelectionpanel", &MenuManager::playerSelectionpanel);
    t.field("LevelSelectionpanel", &MenuManager::LevelSelectionpanel);
    t.field("Points", &MenuManager::Points);
    t.field("CoinText", &MenuManager::CoinText);
    t.field("CarouselCoinText", &MenuManager::CarouselCoinText);
    t.field("ShopNotice", &MenuManager::ShopNotice);
    t.field("SelectButton", &MenuManager::SelectButton);
    t.field("BuyButton", &MenuManager::BuyButton);
    t.field("NextArrowButton", &MenuManager::NextArrowButton);
    t.field("PreviousArrowButton", &MenuManager::PreviousArrowButton);
    t.field("PlayerPrice", &MenuManager::PlayerPrice);
    t.field("i", &MenuManager::i);
    t.field("unlockLevels", &MenuManager::unlockLevels);
    t.field("locks", &MenuManager::locks);
    t.field("levelButtons", &MenuManager::levelButtons);
    t.field("rewardBtn", &MenuManager::rewardBtn);
    t.op("Play_Button", &MenuManager::Play_Button);
    t.op("Back", &MenuManager::Back);
    t.op("SelectPlayer", &MenuManager::SelectPlayer);
    t.op("Back2", &MenuManager::Back2);
    t.op("Exit", &MenuManager::Exit);
    t.op("RateUs", &MenuManager::RateUs);
    t.op("Next", &MenuManager::Next);
    t.op("Previous", &MenuManager::Previous);
    t.op("UpdatePlayer", &MenuManager::UpdatePlayer);
    t.op("UpdateButtons", &MenuManager::UpdateButtons);
    t.op("Buy", &MenuManager::Buy);
    t.op("Buy1", &MenuManager::Buy1);
    t.op("Buy2", &MenuManager::Buy2);
    t.op("levelsController", &MenuManager::levelsController);
    t.op("unlockByVideo", &MenuManager::unlockByVideo);
    t.op("refreshBalance", &MenuManager::refreshBalance);
}

}  // namespace game
