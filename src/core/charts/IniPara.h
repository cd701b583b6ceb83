#pragma once
// The display switches and colours of the two charts, kept in Para.ini as one
// compact JSON object. Colours are Windows colour integers ($00BBGGRR).

#include <QObject>
#include <QString>

class TIniPara : public QObject {
    Q_OBJECT
    Q_PROPERTY(int TLColor MEMBER TLColor)
    Q_PROPERTY(int TLVColor MEMBER TLVColor)
    Q_PROPERTY(bool T_ShowBasInfo MEMBER T_ShowBasInfo)
    Q_PROPERTY(bool T_ShowLineType MEMBER T_ShowLineType)
    Q_PROPERTY(bool T_ShowCurInfo MEMBER T_ShowCurInfo)
    Q_PROPERTY(bool T_ShowTime MEMBER T_ShowTime)
    Q_PROPERTY(bool T_ShowLMark MEMBER T_ShowLMark)
    Q_PROPERTY(bool T_ShowRMark MEMBER T_ShowRMark)
    Q_PROPERTY(bool T_ShowClientV MEMBER T_ShowClientV)
    Q_PROPERTY(int MA5Color MEMBER MA5Color)
    Q_PROPERTY(int MA10Color MEMBER MA10Color)
    Q_PROPERTY(int MA20Color MEMBER MA20Color)
    Q_PROPERTY(int MA30Color MEMBER MA30Color)
    Q_PROPERTY(int MA60Color MEMBER MA60Color)
    Q_PROPERTY(bool ShowBasInfo MEMBER ShowBasInfo)
    Q_PROPERTY(bool ShowLineType MEMBER ShowLineType)
    Q_PROPERTY(bool ShowMAInfo MEMBER ShowMAInfo)
    Q_PROPERTY(bool ShowBoll MEMBER ShowBoll)
    Q_PROPERTY(bool ShowDay MEMBER ShowDay)
    Q_PROPERTY(bool ShowLMark MEMBER ShowLMark)
    Q_PROPERTY(bool ShowRMark MEMBER ShowRMark)
    Q_PROPERTY(bool ShowClientV MEMBER ShowClientV)
    Q_PROPERTY(bool ShowRollBar MEMBER ShowRollBar)

public:
    TIniPara() = default;

    int TLColor = 0;
    int TLVColor = 2588671;
    bool T_ShowBasInfo = true;
    bool T_ShowLineType = true;
    bool T_ShowCurInfo = true;
    bool T_ShowTime = true;
    bool T_ShowLMark = true;
    bool T_ShowRMark = true;
    bool T_ShowClientV = true;
    int MA5Color = 0x916342;
    int MA10Color = 0xC6667B;
    int MA20Color = 0xA449A3;
    int MA30Color = 0xA980FF;
    int MA60Color = 0xE8A200;
    bool ShowBasInfo = true;
    bool ShowLineType = true;
    bool ShowMAInfo = true;
    // Off unless chosen, so a chart looks as it did before the band existed.
    bool ShowBoll = false;
    bool ShowDay = true;
    bool ShowLMark = true;
    bool ShowRMark = true;
    bool ShowClientV = true;
    bool ShowRollBar = true;

    // Reads the file. A missing file keeps the defaults and counts as read;
    // a file that exists but does not hold a JSON object is left alone from
    // then on (Save refuses it) until a setting is changed by MarkChanged.
    // Returns whether the values are the file's (or the defaults of no file).
    bool Load(const QString& file);
    // Writes every member in declaration order, atomically. Refuses (false)
    // when the last Load could not read an existing file and nothing changed.
    // Values the file already holds (read or written last) are not written
    // again, so closing the chart window leaves an unchanged file alone.
    bool Save(const QString& file);
    // A setting was changed by the user: the file may be written again.
    void MarkChanged() { FWritable = true; }
    bool Writable() const { return FWritable; }

    // The members as one compact JSON object, in declaration order.
    QByteArray ToJson() const;

private:
    bool FWritable = true;
    // ToJson() of what the file holds after the last good Load or Save;
    // empty while that is unknown.
    QByteArray FFileJson;
};

// The program's chart settings (main thread).
TIniPara& ProgramIniPara();
// DataFile("Para.ini").
QString IniParaFile();
