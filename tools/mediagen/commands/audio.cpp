// mediagen audio: the short synthesized sounds of the Audio folder.
#include "subcommand.h"
#include "wave.h"

namespace {

using namespace mediagen;

int runAudio(const QStringList& args)
{
    if (args.size() != 1)
        return usageError();
    const int rate = 22050;
    const QString dir = args[0] + QStringLiteral("/Audio/");
    // The background sound loops: a slow three-chord pad whose ends fade
    // into each other.
    Wave pad;
    pad.rate = rate;
    const std::vector<std::vector<double>> chords = {
        {261.63, 329.63, 392.00}, {220.00, 261.63, 329.63}, {174.61, 220.00, 261.63}};
    for (const auto& c : chords)
        pad.append(tones(rate, 2.0, c, 0.18, 0.4, 0.4));
    Wave button = tones(rate, 0.06, {880}, 0.4, 0.003, 0.03);
    button.append(tones(rate, 0.08, {1320}, 0.4, 0.003, 0.06));
    const bool ok =
        writeWave(dir + QStringLiteral("short.wav"), pad) &&
        writeWave(dir + QStringLiteral("tab.wav"), tones(rate, 0.05, {1800}, 0.35, 0.002, 0.04)) &&
        writeWave(dir + QStringLiteral("button.wav"), button);
    return ok ? 0 : fail(QStringLiteral("cannot write the sounds in ") + dir);
}

} // namespace

MEDIAGEN_SUBCOMMAND(audio, "<home>", "synthesizes the background and click sounds in Audio\\",
                    runAudio)
