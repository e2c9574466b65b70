// The introduction: three presenters speak in turn in three small video
// pictures, nine segments played frame range by frame range, each started
// by the successful end of the one before. In a network installation or
// without a wave device it shows one still picture instead.
#pragma once

#include "media/video_operations.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/mci_control.h"
#include "users/dialog_parts.h"

#include <array>
#include <cstdint>

class frmIntroduction : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char* kName = "frmIntroduction";
    frmIntroduction();
    ~frmIntroduction() override;

    struct Segment
    {
        int16_t presenter;
        int32_t fromFrame;
        int32_t toFrame;
    };
    // The nine segments, in playing order.
    static const std::array<Segment, 9>& Segments();

    void PlaySegment(int16_t& Index);
    void ResetSegment();

    std::array<platform::PictureBox*, 3> picVideo;
    platform::MciControl* mciHostb;
    platform::MciControl* mciHostc;
    platform::MciControl* mciHosta;
    platform::Label* Label1;
    users::DialogPicture* imgExit;

    // The MCI control that plays a presenter's video.
    platform::MciControl& control(int presenter) const;
    int16_t currentSegment() const { return m_segment; }
    bool videosEnabled() const { return m_videos; }
    int16_t paletteHandle() const { return m_hPalette; }

    void mci_Done(int NotifyCode);
    void imgExit_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool OpenVideo(int index, const QString& file);

    std::array<Segment, 9> SegmentTable{};
    int16_t m_segment = 0;
    bool m_videos = false;
    bool m_justLoaded = false;
    int16_t m_hPalette = 0;
    media::VideoOperations m_video;
};
