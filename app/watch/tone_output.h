#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class QAudioSink;
class QIODevice;

// Plays the dialog's tones on the system's default audio output, if there is one.
class ToneOutput : public QObject
{
    Q_OBJECT
public:
    explicit ToneOutput(QObject* parent = nullptr);
    ~ToneOutput() override;

    // Why there is no sound, in German, or an empty text when there is an output.
    QString unavailableReason() const { return m_reason; }
    // Plays a tone of the frequency, replacing what is still waiting to be played.
    void play(double frequency, int milliseconds, double volume);
    void stop();

private:
    QString m_reason;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_device = nullptr;
};
