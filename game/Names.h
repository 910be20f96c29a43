// Every literal string the game code uses, one per role, in one table: tags, scene and object
// names, animation parameters, input axes. Scenes and the code meet through these names.
#pragma once

#include "input/Input.h"

namespace game::names {

// Tags
inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kEnemyTag = "Enemy";
inline constexpr const char* kMainCameraTag = "MainCamera";  // the camera movement is relative to

// Scenes. The consent gate is build index 0 and the main menu build index 1; the rest go by name.
inline constexpr int kMainMenuBuildIndex = 1;
inline constexpr const char* kConsentTargetScene =
    "Dialog";                                             // the one-time dialog follows the consent screen
inline constexpr const char* kLevelIntroScene = "Intro";  // what a level button leads to: the cutscene
inline constexpr const char* kPostCutsceneScene = "Loading";  // the loading screen, also after a won level
inline constexpr const char* kPostLoadingScene = "Gameplay";  // the fight

// Objects the ad relay finds by name.
inline constexpr const char* kAdsObject = "AdsManager";
inline constexpr const char* kBannerObject = "BannerManager";

// Animation parameters shared by both fighters and the controller asset.
inline constexpr const char* kPunch1Trigger = "Punch1";
inline constexpr const char* kPunch2Trigger = "Punch2";
inline constexpr const char* kComboTrigger = "Combo";
inline constexpr const char* kAttack1Trigger = "Attack1";
inline constexpr const char* kAttack2Trigger = "Attack2";
inline constexpr const char* kAttack3Trigger = "Attack3";
inline constexpr const char* kDeathTrigger = "Death";
inline constexpr const char* kRunningBool = "Running";
inline constexpr const char* kShieldBool = "Shield";
inline constexpr const char* kHitReactionBool = "HitReact";
inline constexpr const char* kStrikingBool = "Striking";  // the enemy's volumes are on: a strike plays
inline constexpr const char* kStrikeTrigger = "Strike";   // the enemy's volumes have just switched on
// The enemy's strikes, states of the fighter controller a level's style weighs against each other.
inline constexpr const char* kEnemyJabState = "EnemyJab";
inline constexpr const char* kEnemyHookState = "EnemyHook";
inline constexpr const char* kEnemyKickState = "EnemyKick";
inline constexpr const char* kEnemyComboState = "EnemyCombo";
inline constexpr const char* kCombosBool =
    "Combos";  // the level lets the enemy throw two-strike combinations

// Input axes: the joystick registers the movement axes, the look area the look axes.
inline constexpr const char* kMoveHorizontalAxis = engine::input::kMoveXAxis;
inline constexpr const char* kMoveVerticalAxis = engine::input::kMoveYAxis;
inline constexpr const char* kLookHorizontalAxis = engine::input::kLookXAxis;
inline constexpr const char* kLookVerticalAxis = engine::input::kLookYAxis;

}  // namespace game::names
