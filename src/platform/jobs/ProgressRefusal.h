#pragma once
// The words a screen reader says when the progress window refuses a key or its close while a job
// that cannot be cancelled runs ("Envoi en cours ..."). A job gives them for as long as a
// `ProgressRefusal` lives (made before it shows the window); the live progress window then takes
// the activation and the focus as it shows, as the window of a job that can be cancelled does, so
// that the keys come to it, and answers each key or close it refuses with these words, once.
#include <QString>

namespace ombrix {

class ProgressRefusal {
public:
    explicit ProgressRefusal(const QString &words);
    ~ProgressRefusal(); // the words given before come back
    ProgressRefusal(const ProgressRefusal &) = delete;
    ProgressRefusal &operator=(const ProgressRefusal &) = delete;

    // The words of the job running now (empty: none given).
    static QString words();

private:
    QString m_previous;
};

} // namespace ombrix
