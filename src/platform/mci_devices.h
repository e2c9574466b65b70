// The open MCI devices, shared by the MCI command strings and the MCI
// multimedia controls: each has a name (its alias, or the element as it was
// given), a type, a player and a time format.
#pragma once

#include "platform/media_backend.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {

// MCI error codes, as mciSendString returns them.
namespace mci {
constexpr long kOk = 0;
constexpr long kInvalidDeviceName = 263;
constexpr long kUnrecognizedKeyword = 259;
constexpr long kUnrecognizedCommand = 261;
constexpr long kDeviceOpen = 265;
constexpr long kCannotLoadDriver = 266;
constexpr long kMissingCommandString = 267;
constexpr long kMissingParameter = 273;
constexpr long kUnsupportedFunction = 274;
constexpr long kFileNotFound = 275;
constexpr long kOutOfRange = 282;
constexpr long kDuplicateAlias = 289;
constexpr long kBadTimeFormat = 293;
constexpr long kNoClosingQuote = 294;
constexpr long kInvalidFile = 296;
constexpr long kExtensionNotFound = 281;
constexpr long kMissingDeviceName = 292;
constexpr long kBadInteger = 312;

constexpr int kFormatMilliseconds = 0;
constexpr int kFormatFrames = 3;
} // namespace mci

struct MciDevice
{
    QString name;
    QString type; // "waveaudio" or "avivideo"
    QString element;
    std::unique_ptr<MediaPlayer> player;
    int timeFormat = mci::kFormatMilliseconds;
    int16_t palette = 0;

    // Time-format units to milliseconds and back.
    int64_t toMs(int64_t units) const;
    int64_t fromMs(int64_t ms) const;
};

class MciDevices
{
public:
    // Opens element as a device of type (empty: chosen by the file's
    // extension) named alias (empty: the element). Returns an MCI error code.
    static long open(const QString& element, const QString& type, const QString& alias,
                     MciDevice** opened = nullptr);
    // The device of that name (compared without regard to case), or null.
    static MciDevice* find(const QString& name);
    static bool close(const QString& name);
    static void closeAll();
    static std::vector<QString> names();
};

} // namespace platform
