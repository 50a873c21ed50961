#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/RCriticalSection.h"

// The cabinet's persistent block of settings and progress (25,944 bytes),
// guarded by one process-wide lock that every operation takes for its whole
// run. The reset calls the sound front-end and the daemon service while it
// holds the lock, so neither of those may take it.
class SystemSaveData {
public:
    // Every other part that touches the block takes this lock too; nothing
    // holds it across a frame.
    static RCriticalSection& lock();

    // Zeroes the block, writes its header, sets defaults and applies the
    // settings, then has the daemon service (when installed) set up the
    // backup records with the sizes 4 and 3.
    static void reset();
    // The defaults of every field but the header.
    static void setDefaults();
    // The stored volumes to the sound front-end, then the operator volumes
    // over BGM, SE and voice.
    static void applySettings();
    // A stored copy replaces the block when its size and header match; each
    // field outside its range keeps its default. False leaves the block.
    static bool takeStoredBlock(std::span<const uint8_t> bytes);

    // The front-end's master, BGM, SE, voice and movie volumes into the
    // block; the write state becomes 0. Returns 0.
    static int32_t storeVolumes();
    static bool clearPendingWrite();
    static int32_t getWriteState();
    static int32_t getReadState();

    // Bits outside 0..735 read false and change nothing.
    static bool getFlag(int32_t bit);
    // A flag that was clear gives its new mark the same value.
    static void setFlag(int32_t bit, bool on);
    static bool isFlagNew(int32_t bit);
    static void clearFlagNew(int32_t bit);
    static void setFlagNew(int32_t bit, bool on);

    // The stored volume of a sound kind (0..5) and the play-option bytes
    // (0..2); an index outside reads 0 and changes nothing.
    static float getVolume(int32_t kind);
    static void setVolume(int32_t kind, float value);
    static uint8_t getOptionByte(int32_t index);
    static void setOptionByte(int32_t index, uint8_t value);

    // The item words (rows 0..199), the money and the 12 key-configuration
    // words; an index outside reads 0 and changes nothing.
    static int32_t getItemCount(int32_t item);
    static void setItemCount(int32_t item, int32_t count);
    static int32_t getMoney();
    static void setMoney(int32_t money);
    static int32_t getKeyConfig(int32_t index);
    static void setKeyConfig(int32_t index, int32_t value);
    // The guide-display byte, the third option byte after the language.
    static uint8_t getGuideDisplay();
    static void setGuideDisplay(uint8_t value);
    // Word 0..3 (play, give-up, clear count, best time) of quest record
    // 0..899 (category x 300 + quest); outside reads 0 and changes nothing.
    static int32_t getQuestRecordWord(int32_t record, int32_t word);
    static void setQuestRecordWord(int32_t record, int32_t word, int32_t value);
    // The quest list's last-chosen quest id of a list kind (0..2).
    static int32_t getLastChosenQuest(int32_t kind);
    static void setLastChosenQuest(int32_t kind, int32_t id);
    // The operator's settings of backup record 0: the continue-time setting
    // (its first byte) and whether continues are on (its third byte).
    static int32_t getContinueTime();
    static bool isContinueOn();

    // Zeroes the play, give-up and clear counts of all 900 quest records;
    // the best times stay.
    static void clearQuestCounts();
    // The first byte of backup record 0: the operator's extra play minutes.
    static int32_t getExtraMinutes();

    // Deletes "/savedata/pc/sd_sys_opx3_test.sav" under the application
    // root: 0, or 7 when the deletion fails.
    static int32_t deleteTestFile();

    // A copy of the whole block.
    static std::vector<uint8_t> copyBlock();

    // The flag's script name; empty for 732..735 and outside 0..735.
    static std::string_view flagName(int32_t bit);
    // The flag of a script name, or -1.
    static int32_t findFlag(std::string_view name);
};
