// Compiled by CompileChecks.cmake, once for each QUESTION_* case: a question that states the button it
// opens on builds; one that leaves it out, or writes its style as a number, must not.
#include "platform/boxes/MsgBox.h"

int askDeletion()
{
    using namespace ombrix;
#if defined(QUESTION_WITH_DEFAULT)
    return MsgBox(QStringLiteral("Supprimer ?"), vbYesNo | vbQuestion | vbDefaultButton2);
#elif defined(QUESTION_WITHOUT_DEFAULT)
    return MsgBox(QStringLiteral("Supprimer ?"), vbYesNo | vbQuestion);
#elif defined(QUESTION_AS_NUMBER)
    return MsgBox(QStringLiteral("Supprimer ?"), 36);
#elif defined(QUESTION_DEFAULT_ALONE)
    return MsgBox(QStringLiteral("Supprimer ?"), vbQuestion | vbDefaultButton2);
#else
#error "no case chosen"
#endif
}
