// One screen of the guide: its links in the reading order and the elements
// it shows (one topic, any number of pictures, at most one calculator,
// video, tip and sound). It shows and hides itself by asking the main
// window to show and hide each element.
#pragma once

#include "storyboard/c_calculator.h"
#include "storyboard/c_graphic.h"
#include "storyboard/c_sound.h"
#include "storyboard/c_tip.h"
#include "storyboard/c_topic.h"
#include "storyboard/c_video.h"
#include "storyboard/keyed_collection.h"
#include "storyboard/write_once_id.h"

#include <QString>
#include <cstdint>
#include <memory>

class MainWindowView;

class CStoryboard
{
public:
    // Creates the storyboard with its topic, calculator, video, tip and
    // sound, none of them valid yet. The view outlives the storyboard.
    explicit CStoryboard(MainWindowView& view);
    ~CStoryboard();
    CStoryboard(const CStoryboard&) = delete;
    CStoryboard& operator=(const CStoryboard&) = delete;

    QString strPreviousStoryboard; // reached by the Back arrow
    QString strNextStoryboard;     // reached by the Next arrow, or "End"

    // Positions are pixels of the main window's client area and must fit in
    // 16 bits; an add whose positions do not fit changes nothing and fails.

    // A new picture with the next picture index, under the key sID; nullptr
    // when a picture with that id is already there.
    std::shared_ptr<CGraphic> AddGraphic(const QString& sID, const QString& sName, int iLeft,
                                         int iTop, int iWidth, int iHeight);
    // Fill the single tip, sound, video or calculator: the id only the first
    // time, the rest every time. AddTip leaves the tip's title empty.
    bool AddTip(const QString& sID, const QString& sName);
    bool AddSound(const QString& sID, const QString& sName);
    bool AddVideo(const QString& sID, const QString& sName, int iLeft, int iTop, int iWidth,
                  int iHeight);
    bool AddCalculator(const QString& sID, int32_t lIndex, int iLeft, int iTop, int iWidth,
                       int iHeight);
    // Fills the topic and returns it (it lives as long as the storyboard).
    CTopic* AddTopic(const QString& sID, const QString& sTitle, int iSection, int iLeft, int iTop,
                     int iWidth, int iHeight);

    // Removes one picture by position (from 1) or id; its index is not
    // given again. False when there is no such picture.
    bool DeleteGraphic(qsizetype position);
    bool DeleteGraphic(const QString& key);
    // Drops the video: the storyboard is left with an empty, invalid one.
    void DeleteVideo();
    qsizetype GraphicCount() const { return m_pictures.Count(); }
    // The picture at a position (from 1) or with an id; nullptr when none.
    std::shared_ptr<CGraphic> Graphics(qsizetype position) const;
    std::shared_ptr<CGraphic> Graphics(const QString& key) const;

    // Hides tip, topic, calculator, every picture and the video; the sound
    // goes on playing.
    void HideMe();
    const QString& id() const { return m_id.get(); }
    void setId(const QString& id) { m_id.let(id); }
    // Shows topic, pictures, calculator, tip, sound and video in that order,
    // then sets the print button by what is on screen.
    void ShowMe();
    // Shows the storyboard's topic in the Details pane at its rectangle.
    void ShowDetailsPane();

    // The elements, for reading.
    const CTopic& topic() const { return m_topic; }
    const CCalculator& calculator() const { return m_calculator; }
    const CVideo& video() const { return m_video; }
    const CTip& tip() const { return m_tip; }
    const CSound& sound() const { return m_sound; }

private:
    // The single elements are part of the storyboard itself: a module of
    // storyboards is built and dropped on every jump between modules, so
    // each storyboard is one allocation.
    MainWindowView* m_view;
    WriteOnceId m_id;
    CCalculator m_calculator;
    KeyedCollection<CGraphic> m_pictures;
    CVideo m_video;
    CTopic m_topic;
    CTip m_tip;
    CSound m_sound;
    int16_t m_nextPictureIndex = 0;
};
