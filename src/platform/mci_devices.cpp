#include "platform/mci_devices.h"

#include <QFileInfo>
#include <cmath>
#include <map>

namespace platform {

namespace {

std::map<QString, std::unique_ptr<MciDevice>>& devices()
{
    static std::map<QString, std::unique_ptr<MciDevice>> d;
    return d;
}

QString key(const QString& name)
{
    return name.toLower();
}

} // namespace

int64_t MciDevice::toMs(int64_t units) const
{
    if (timeFormat != mci::kFormatFrames || !player || player->info().frameRate <= 0)
        return units;
    return static_cast<int64_t>(std::llround(double(units) * 1000.0 / player->info().frameRate));
}

int64_t MciDevice::fromMs(int64_t ms) const
{
    if (timeFormat != mci::kFormatFrames || !player || player->info().frameRate <= 0)
        return ms;
    return static_cast<int64_t>(std::floor(double(ms) * player->info().frameRate / 1000.0 + 1e-6));
}

long MciDevices::open(const QString& element, const QString& type, const QString& alias,
                      MciDevice** opened)
{
    const QString name = alias.isEmpty() ? element : alias;
    if (name.isEmpty())
        return mci::kMissingDeviceName;
    if (find(name))
        return alias.isEmpty() ? mci::kDeviceOpen : mci::kDuplicateAlias;
    QString t = type.toLower();
    if (t.isEmpty()) {
        const QString ext = QFileInfo(QString(element).replace(QLatin1Char('\\'), QLatin1Char('/')))
                                .suffix()
                                .toLower();
        if (ext == QLatin1String("wav"))
            t = QStringLiteral("waveaudio");
        else if (ext == QLatin1String("avi"))
            t = QStringLiteral("avivideo");
        else
            return mci::kExtensionNotFound;
    }
    if (t != QLatin1String("waveaudio") && t != QLatin1String("avivideo"))
        return mci::kCannotLoadDriver;
    const QString host = mediaHostPath(element);
    if (!QFileInfo(host).isFile())
        return mci::kFileNotFound;
    auto dev = std::make_unique<MciDevice>();
    dev->name = name;
    dev->type = t;
    dev->element = element;
    dev->player = mediaBackend().createPlayer();
    if (!dev->player->open(host))
        return mci::kInvalidFile;
    if (t == QLatin1String("waveaudio") && dev->player->info().hasVideo)
        return mci::kInvalidFile;
    dev->timeFormat =
        t == QLatin1String("avivideo") ? mci::kFormatFrames : mci::kFormatMilliseconds;
    MciDevice* raw = dev.get();
    devices().emplace(key(name), std::move(dev));
    if (opened)
        *opened = raw;
    return mci::kOk;
}

MciDevice* MciDevices::find(const QString& name)
{
    auto it = devices().find(key(name));
    return it == devices().end() ? nullptr : it->second.get();
}

bool MciDevices::close(const QString& name)
{
    auto it = devices().find(key(name));
    if (it == devices().end())
        return false;
    // Take it out of the table first: closing may run handlers that look
    // the device up again.
    std::unique_ptr<MciDevice> dev = std::move(it->second);
    devices().erase(it);
    dev->player->close();
    return true;
}

void MciDevices::closeAll()
{
    for (const QString& n : names())
        close(n);
}

std::vector<QString> MciDevices::names()
{
    std::vector<QString> out;
    for (const auto& [k, d] : devices())
        out.push_back(d->name);
    return out;
}

} // namespace platform
