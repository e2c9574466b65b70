/*
 * Plays one background sound and carries out textual media commands, both on players that come
 * from the media back-end. sndPlaySound works on a single player shared by the whole process and
 * kept between calls, so that the same file can start again without a new open. mciSendString
 * splits its command into words, checks the verb, looks the device up by name and hands both to
 * the handler for that verb; a device must therefore be opened before another verb can reach it.
 * Failures come back as mci codes, which mciGetErrorString turns into text.
 */
#include "platform/sound.h"

#include "platform/mci_devices.h"
#include "platform/palette.h"

#include <QCoreApplication>
#include <memory>

namespace platform {

namespace {

// --- sndPlaySound ------------------------------------------------------------

struct SystemSound
{
    // Null until a sound is first asked for by path, and again once the exit routine has run, so
    // it is tested before use.
    std::unique_ptr<MediaPlayer> player;
    // The back-end the player came from: a player is made again when the
    // program's back-end has been replaced.
    const MediaBackend* backend = nullptr;
    // Read by the finished handler each time the sound ends; clearing it is what ends a repeat.
    bool loop = false;
};

// Built on first use and shared by sndPlaySound, the finished handler and the exit routine, which
// all have to see the same player and loop flag.
SystemSound& systemSound()
{
    static SystemSound s;
    return s;
}

// Clears the loop flag before closing, so that a finished signal handled from then on finds
// nothing to repeat.
void stopSystemSound()
{
    SystemSound& s = systemSound();
    s.loop = false;
    // The player stays for the next sound: stop may be called from inside
    // its end handler, and one let go of inside a long wait would only be
    // deleted once the wait is over.
    if (s.player)
        s.player->close();
}

} // namespace

// The order of the checks matters. An empty path stops the sound whatever the flags are, and
// SND_NOSTOP is tested before anything is touched, so a refusal leaves the playing sound alone.
// After that the old sound is stopped before the new file is opened: when the open fails, the
// result is silence and not the old sound.
bool sndPlaySound(const QString& path, unsigned flags)
{
    SystemSound& s = systemSound();
    if (path.isEmpty()) {
        stopSystemSound();
        return true;
    }
    if ((flags & SND_NOSTOP) && s.player && s.player->isPlaying())
        return false;
    // The sound open now asked for again (the guide's music, which the
    // quick start played too) starts again from its start without being
    // opened afresh: an open waits for the media stack.
    const QString host = (flags & SND_MEMORY) ? QString() : mediaHostPath(path);
    // The back-end is compared before the player is asked anything, so a player of a replaced
    // back-end is never reused. With SND_MEMORY the host path is empty, which rules out a restart
    // and sends the call to the stop below.
    const bool again = s.player && s.backend == &mediaBackend() && s.player->isOpen() &&
                       !host.isEmpty() && s.player->hostPath() == host;
    if (again) {
        s.loop = false;
        s.player->stop();
    } else {
        stopSystemSound();
    }
    // Sounds in memory are not played, but the request has already stopped the previous sound by
    // the time it fails.
    if (flags & SND_MEMORY)
        return false;
    if (s.player && s.backend != &mediaBackend())
        s.player.reset();
    if (!s.player) {
        s.player = mediaBackend().createPlayer();
        s.backend = &mediaBackend();
        // The media stack goes with the application object: so does the
        // player, before it.
        static bool releaseAtExit = [] {
            // Being the initializer of a static, this registers the routine once, however often
            // the player is made again. The routine looks the player up when it runs, so it
            // releases whichever one is current at that time.
            qAddPostRoutine([] { systemSound().player.reset(); });
            return true;
        }();
        static_cast<void>(releaseAtExit);
        MediaPlayer* p = s.player.get();
        // The player is also the context object of the connection, so the handler goes away with
        // it and its raw pointer cannot outlive the player. The loop flag is read at the end of
        // the sound, not here, so one connection serves looped and single sounds alike.
        QObject::connect(p, &MediaPlayer::finished, p, [p]() {
            if (systemSound().loop)
                p->play(0);
        });
    }
    MediaPlayer* p = s.player.get();
    if (!again && !p->open(host))
        return false;
    // Set before play, so that even a very short sound finds the right value at its end. SND_LOOP
    // without SND_ASYNC counts as no loop, because the call below waits for an end and a repeat
    // would start the sound anew each time.
    s.loop = (flags & SND_LOOP) && (flags & SND_ASYNC);
    p->play(0);
    if (!(flags & SND_ASYNC))
        waitForMediaEnd(p);
    return true;
}

// A negative count from the back-end becomes 0; cast straight to unsigned it would turn into a
// huge number of devices.
unsigned waveOutGetNumDevs()
{
    const int n = mediaBackend().audioOutputCount();
    return n > 0 ? static_cast<unsigned>(n) : 0;
}

// --- mciSendString -----------------------------------------------------------

namespace {

// Splits a command into words; double quotes keep blanks inside a word.
long tokenize(const QString& command, QStringList& words)
{
    QString word;
    bool inWord = false;
    bool quoted = false;
    // Quotes switch blanks from separators to text and are dropped themselves. For example, play
    // "my song" wait gives the three words play, my song and wait, and a quote in mid-word does
    // not split it: a"b c"d is the one word ab cd.
    for (QChar c : command) {
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else
                word += c;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            // Marks a word as begun even if nothing stands between the quotes, so "" yields an
            // empty word instead of vanishing and shifting the words after it.
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The words found before the open quote are already in the list, so the caller must look at
    // the return code before using them.
    if (quoted)
        return mci::kNoClosingQuote;
    if (inWord)
        words << word;
    return mci::kOk;
}

bool is(const QString& word, const char* keyword)
{
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// Accepts whole decimal numbers only: 12x fails as a whole and is not read as 12. On failure out
// is overwritten with 0, so the result has to be checked.
bool toNumber(const QString& word, int64_t& out)
{
    bool ok = false;
    out = word.toLongLong(&ok);
    return ok;
}

// Collects the common flags of one command. doPlay acts on wait; the other handlers use commonFlag
// to tell a permitted word from an unknown one.
struct Flags
{
    bool wait = false;
    bool notify = false;
};

// Takes the flags every command accepts; returns false on a word that is not
// one of them.
bool commonFlag(const QString& word, Flags& f)
{
    if (is(word, "wait"))
        f.wait = true;
    else if (is(word, "notify"))
        f.notify = true;
    else
        return false;
    return true;
}

// Reads the device name from the second word and the options after it, then leaves the opening to
// MciDevices. An option that needs a value but stands last in the command matches no branch and
// ends as kUnrecognizedKeyword.
long doOpen(const QStringList& w, QString* ret)
{
    if (w.size() < 2)
        return mci::kMissingDeviceName;
    QString element = w[1];
    QString type, alias;
    Flags f;
    // "type!element" names both at once.
    const qsizetype bang = element.indexOf(QLatin1Char('!'));
    // For example, avivideo!intro.avi gives the type avivideo and the element intro.avi. A leading
    // exclamation mark has no type before it and stays part of the name. A later type option
    // replaces the type found here.
    if (bang > 0) {
        type = element.left(bang);
        element = element.mid(bang + 1);
    }
    for (qsizetype i = 2; i < w.size(); ++i) {
        if (is(w[i], "type") && i + 1 < w.size())
            type = w[++i];
        else if (is(w[i], "alias") && i + 1 < w.size())
            alias = w[++i];
        else if (is(w[i], "shareable") || commonFlag(w[i], f))
            continue;
        else if ((is(w[i], "style") || is(w[i], "parent")) && i + 1 < w.size())
            ++i;
        else
            return mci::kUnrecognizedKeyword;
    }
    if (element.isEmpty())
        return mci::kMissingDeviceName;
    // The text result is written only when the open succeeds; otherwise the caller's string stays
    // as it was.
    const long rc = MciDevices::open(element, type, alias);
    if (rc == mci::kOk && ret)
        *ret = QStringLiteral("1");
    return rc;
}

long doPlay(MciDevice& d, const QStringList& w)
{
    Flags f;
    // The value -1 stands for a limit that was not given, which works because negative input is
    // refused below.
    int64_t from = -1, to = -1;
    for (qsizetype i = 2; i < w.size(); ++i) {
        if ((is(w[i], "from") || is(w[i], "to")) && i + 1 < w.size()) {
            int64_t v = 0;
            if (!toNumber(w[i + 1], v))
                return mci::kBadInteger;
            // The number is in the device's time format, so it is converted before it is compared
            // with the length. In milliseconds, a clip of 3000 accepts 3000 and refuses 3001.
            if (v < 0 || d.toMs(v) > d.player->info().durationMs)
                return mci::kOutOfRange;
            (is(w[i], "from") ? from : to) = d.toMs(v);
            ++i;
        } else if (!commonFlag(w[i], f)) {
            return mci::kUnrecognizedKeyword;
        }
    }
    if (from >= 0 && to >= 0 && to < from)
        return mci::kOutOfRange;
    MediaPlayer* p = d.player.get();
    // A player resting at its end has nothing left to play, so a play without a starting point
    // begins again at 0. With a clip of 3000 ms, position 3000 restarts, while position 1200
    // carries on from there.
    if (from < 0 && !p->isPlaying() && p->positionMs() >= p->info().durationMs)
        from = 0;
    p->play(from, to);
    // The wait comes last: neither the device nor the player is used again after it.
    if (f.wait)
        waitForMediaEnd(p);
    return mci::kOk;
}

// Works out the target in milliseconds first and moves the player only when the whole command has
// been accepted. Without a "to" the target stays at -1, which is reported as a missing parameter.
long doSeek(MciDevice& d, const QStringList& w)
{
    Flags f;
    int64_t at = -1;
    for (qsizetype i = 2; i < w.size(); ++i) {
        if (is(w[i], "to") && i + 1 < w.size()) {
            const QString& v = w[++i];
            int64_t n = 0;
            if (is(v, "start"))
                at = 0;
            else if (is(v, "end"))
                at = d.player->info().durationMs;
            else if (toNumber(v, n) && n >= 0)
                at = d.toMs(n);
            else
                return mci::kBadInteger;
        } else if (!commonFlag(w[i], f)) {
            return mci::kUnrecognizedKeyword;
        }
    }
    if (at < 0)
        return mci::kMissingParameter;
    // The end itself is a valid target; only a position beyond it is refused.
    if (at > d.player->info().durationMs)
        return mci::kOutOfRange;
    d.player->seek(at);
    return mci::kOk;
}

// Settings take effect word by word, so a time format read before a faulty word stays set although
// the command returns an error.
long doSet(MciDevice& d, const QStringList& w)
{
    Flags f;
    for (qsizetype i = 2; i < w.size(); ++i) {
        if (is(w[i], "time") && i + 2 < w.size() && is(w[i + 1], "format")) {
            const QString& v = w[i + 2];
            i += 2;
            // Frames are a valid unit for avivideo devices only; other types get kBadTimeFormat
            // and keep their format.
            if (is(v, "ms") || is(v, "milliseconds"))
                d.timeFormat = mci::kFormatMilliseconds;
            else if (is(v, "frames") && d.type == QLatin1String("avivideo"))
                d.timeFormat = mci::kFormatFrames;
            else
                return mci::kBadTimeFormat;
        } else if (is(w[i], "audio") || is(w[i], "video")) {
            // Switching a channel on or off changes nothing we can show.
            if (i + 1 < w.size() && (is(w[i + 1], "on") || is(w[i + 1], "off")))
                ++i;
            else if (i + 2 < w.size() && (is(w[i + 2], "on") || is(w[i + 2], "off")))
                i += 2;
            else
                return mci::kMissingParameter;
        } else if (!commonFlag(w[i], f)) {
            return mci::kUnrecognizedKeyword;
        }
    }
    return mci::kOk;
}

long doStatus(MciDevice& d, const QStringList& w, QString* ret)
{
    if (w.size() < 3)
        return mci::kMissingParameter;
    // Joining the rest of the command lets two-word items such as "time format" be compared as one
    // string, in any case.
    const QString what = w.mid(2).join(QLatin1Char(' ')).toLower();
    QString out;
    const MediaPlayer& p = *d.player;
    // The mode is derived from the player: when it is not playing, a position above 0 counts as
    // paused and position 0 as stopped.
    if (what == QLatin1String("mode"))
        out = p.isPlaying()
                  ? QStringLiteral("playing")
                  : (p.positionMs() > 0 ? QStringLiteral("paused") : QStringLiteral("stopped"));
    else if (what == QLatin1String("length"))
        out = QString::number(d.fromMs(p.info().durationMs));
    else if (what == QLatin1String("position"))
        out = QString::number(d.fromMs(p.positionMs()));
    else if (what == QLatin1String("ready"))
        out = QStringLiteral("true");
    else if (what == QLatin1String("time format"))
        out = d.timeFormat == mci::kFormatFrames ? QStringLiteral("frames")
                                                 : QStringLiteral("milliseconds");
    else
        return mci::kUnrecognizedKeyword;
    if (ret)
        *ret = out;
    return mci::kOk;
}

// "setvideo <device> palette handle to <n>": the device draws with that
// palette; "setvideo <device> on|off" switches the picture.
long doSetVideo(MciDevice& d, const QStringList& w)
{
    if (d.type != QLatin1String("avivideo"))
        return mci::kUnsupportedFunction;
    // The switch form consists of exactly three words, so anything after on or off is refused.
    if (w.size() >= 3 && (is(w[2], "on") || is(w[2], "off")))
        return w.size() == 3 ? mci::kOk : mci::kUnrecognizedKeyword;
    if (w.size() < 6 || !is(w[2], "palette") || !is(w[3], "handle") || !is(w[4], "to"))
        return w.size() < 3 ? mci::kMissingParameter : mci::kUnrecognizedKeyword;
    int64_t h = 0;
    if (!toNumber(w[5], h))
        return mci::kBadInteger;
    // The range is checked before the cast to 16 bits; otherwise 65543 would wrap to 7 and could
    // pass for another palette's handle.
    if (h <= 0 || h > 32767 || !IsPalette(static_cast<int16_t>(h)))
        return mci::kOutOfRange;
    Flags f;
    for (qsizetype i = 6; i < w.size(); ++i)
        if (!commonFlag(w[i], f))
            return mci::kUnrecognizedKeyword;
    // Stored only after the trailing words have been checked, so a refused command leaves the old
    // palette in place.
    d.palette = static_cast<int16_t>(h);
    return mci::kOk;
}

} // namespace

// Errors are found in a fixed order: quoting, empty command, unknown verb, missing device name,
// unknown device, and then the verb's own words. Open is handled before the lookup, because its
// device does not exist yet.
long mciSendString(const QString& command, QString* ret)
{
    QStringList w;
    if (const long rc = tokenize(command, w))
        return rc;
    if (w.isEmpty())
        return mci::kMissingCommandString;
    const QString& verb = w[0];
    if (is(verb, "open"))
        return doOpen(w, ret);
    // Checked before the device name, so a misspelt verb is reported as such even when no device
    // follows it. A new verb has to be added here as well as to the branches below.
    static const char* const known[] = {"play", "stop",   "pause",    "resume",  "seek", "close",
                                        "set",  "status", "setvideo", "realize", "cue"};
    bool isKnown = false;
    for (const char* k : known)
        isKnown = isKnown || is(verb, k);
    if (!isKnown)
        return mci::kUnrecognizedCommand;
    if (w.size() < 2)
        return mci::kMissingDeviceName;
    if (is(verb, "close") && is(w[1], "all")) {
        MciDevices::closeAll();
        return mci::kOk;
    }
    MciDevice* d = MciDevices::find(w[1]);
    if (!d)
        return mci::kInvalidDeviceName;
    if (is(verb, "play"))
        return doPlay(*d, w);
    if (is(verb, "seek"))
        return doSeek(*d, w);
    if (is(verb, "set"))
        return doSet(*d, w);
    if (is(verb, "status"))
        return doStatus(*d, w, ret);
    if (is(verb, "setvideo"))
        return doSetVideo(*d, w);
    // The remaining commands take only the common flags.
    Flags f;
    // All words are checked before anything is done, so a close or stop with an unknown word has
    // no effect.
    for (qsizetype i = 2; i < w.size(); ++i) {
        if (is(verb, "realize") && (is(w[i], "normal") || is(w[i], "background")))
            continue;
        if (!commonFlag(w[i], f))
            return mci::kUnrecognizedKeyword;
    }
    if (is(verb, "close")) {
        MciDevices::close(w[1]);
    } else if (is(verb, "stop")) {
        // Stop uses the player's pause, just as the pause command does, and the device stays open
        // for later commands.
        d->player->pause();
    } else if (is(verb, "pause")) {
        d->player->pause();
    } else if (is(verb, "resume")) {
        if (!d->player->isPlaying())
            d->player->play();
    } else if (is(verb, "realize")) {
        if (d->type != QLatin1String("avivideo"))
            return mci::kUnsupportedFunction;
    }
    // Verbs without a branch of their own, such as cue, end here and succeed once their words have
    // been accepted.
    return mci::kOk;
}

// Codes without a case, including any added later, fall through to the general text, so the result
// is never empty.
QString mciGetErrorString(long error)
{
    switch (error) {
    case mci::kOk:
        return QStringLiteral("The specified command was carried out.");
    case mci::kInvalidDeviceName:
        return QStringLiteral("The specified device is not open or is not recognized by MCI.");
    case mci::kUnrecognizedKeyword:
        return QStringLiteral("The driver cannot recognize the specified command parameter.");
    case mci::kUnrecognizedCommand:
        return QStringLiteral("The driver cannot recognize the specified command.");
    case mci::kDeviceOpen:
        return QStringLiteral(
            "The device name is already being used as an alias by this application.");
    case mci::kCannotLoadDriver:
        return QStringLiteral("The specified device cannot be loaded.");
    case mci::kMissingCommandString:
        return QStringLiteral("No command was specified.");
    case mci::kMissingParameter:
        return QStringLiteral("The specified command requires a parameter.");
    case mci::kUnsupportedFunction:
        return QStringLiteral("The device cannot carry out the specified command.");
    case mci::kFileNotFound:
        return QStringLiteral("Cannot find the specified file.");
    case mci::kOutOfRange:
        return QStringLiteral("The specified parameter is out of range.");
    case mci::kDuplicateAlias:
        return QStringLiteral("The specified alias is already being used.");
    case mci::kBadTimeFormat:
        return QStringLiteral("The specified time format is invalid.");
    case mci::kNoClosingQuote:
        return QStringLiteral("A closing double-quotation mark is missing.");
    case mci::kInvalidFile:
        return QStringLiteral("The specified file cannot be played on the specified device.");
    case mci::kExtensionNotFound:
        return QStringLiteral("Cannot determine the device type from the file name extension.");
    case mci::kMissingDeviceName:
        return QStringLiteral("No device name was given.");
    case mci::kBadInteger:
        return QStringLiteral("An integer was expected.");
    default:
        return QStringLiteral("Unknown MCI error.");
    }
}

} // namespace platform
