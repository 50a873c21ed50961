#pragma once
#include <array>
#include <string_view>

// The names of the game's script commands, in command-index order: the
// compiler knows a tag's word as a command by this table, and the script
// manager registers command i under the i-th name.
inline constexpr std::array<std::u16string_view, 147> kTatCommandNames = {
    u"ImageInit", u"ImageLoad", u"ImagePos", u"ImageVisible",
    u"ImageRGBA", u"ImageReverse", u"ImageNegaposi", u"ImageRate",
    u"ImageMove", u"ImageFade", u"ImageShake", u"ImageShake2",
    u"ImagePry", u"ImageParts", u"ImagePartsDel", u"ImageMoveRate",
    u"ImageCenter", u"ImageFlg", u"Image", u"ImageScroll",
    u"ImageMoveRotate", u"ImageBlend", u"ZoomInit", u"ZoomVisible",
    u"ZoomDst", u"ZoomSrc", u"ZoomMove", u"ZoomFade",
    u"Update", u"BgInit", u"ChrInit", u"ImageLoadInit",
    u"SetSystemFlag", u"IfSystemFlagOn", u"IfSystemFlagOff", u"GetQuestClearCount",
    u"Mov", u"Add", u"Sub", u"Mul",
    u"Div", u"Mod", u"Inc", u"Dec",
    u"Rnd", u"Time", u"If", u"Jump",
    u"JumpR", u"Return", u"JumpClear", u"SltDel",
    u"SltAdd", u"SltRun", u"SltMaskDel", u"SltMaskAdd",
    u"SltMaskRun", u"SltMaskHitSet", u"SltMaskOverSet", u"GuideMess",
    u"NameMess", u"FreeText", u"GuideMessTag", u"NameMessTag",
    u"WinCurrent", u"WinImage", u"WinFrame", u"WinPos",
    u"WinClear", u"WinDefFontColor", u"WinDefFontSize", u"WinMsgHome",
    u"WinMsgLength", u"WinFontColor", u"/WinFontColor", u"WinFontSize",
    u"/WinFontSize", u"WinNumber", u"WinString", u"WinRubi",
    u"WinEmo", u"WinAlign", u"KW", u"TW",
    u"SceneSet", u"TitleReturn", u"SystemIcon", u"WinOn",
    u"WinOff", u"SoundInit", u"SoundLoad", u"SoundRun",
    u"SoundPlay", u"SoundLoop", u"SoundDir", u"SoundMute",
    u"SoundVolume", u"SoundLoopPos", u"SoundFade", u"BgmVolumeDown",
    u"BgmVolumeReset", u"EasyRain", u"EasyRainPow", u"EasyRainSpeed",
    u"EasyRainAngle", u"EasyRainRand", u"EasySnow", u"EasySnowPow",
    u"EasySnowSpeed", u"EasySnowAngle", u"EasySnowRand", u"EasyLeaf",
    u"EasyLeafPow", u"EasyLeafSpeed", u"EasyLeafAngle", u"EasyLeafRand",
    u"EasyLeafCustom", u"EasyLeafSet", u"EasyLeafInit", u"ImageMovieLoad",
    u"ImageMoviePause", u"ImageMovieStop", u"UnlockTrophy", u"FadeOut",
    u"FadeOutBlack", u"FadeIn", u"SetFontSize", u"SetTextOffset",
    u"AnimeLoad", u"AnimePlay", u"AnimeStop", u"AnimeSetFoodId",
    u"GotoTitle", u"reserveGotoTitle", u"SetEventSkip", u"SetTextAutoFeed",
    u"SetOpEvent", u"SetTutorialEvent", u"StageInit", u"StageLoad",
    u"StgCameraInit", u"StgCameraPos2D", u"StgCameraMove2D", u"InitQuestBonusMoney",
    u"AddQuestBonusMoney", u"AddQuestBonusItem", u"AddItemCount",
};

// Whether a word is one of the command names.
bool isTatCommandName(std::u16string_view word);
