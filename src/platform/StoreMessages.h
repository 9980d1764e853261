#pragma once
// The boxes that tell the user about a store operation that failed and about a typed
// text the data files cannot hold. The title and icon follow the failure's kind.

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "platform/MessageBox.h"
#include "store/result.h"
#include "store/text.h"

class QWidget;

namespace quillamet::platform {

struct FailureBox {
    QString title;
    MsgIcon icon;
};
FailureBox FailureBoxFor(ErrorKind kind);

// Shows the failure: the lead sentence (what was not done), then the store's own
// message (what failed, the file, the reason).
void ShowStoreFailure(QWidget* parent, const QString& lead, const StoreResult& result);

// The bytes of a typed text when it can be stored for the use; otherwise shows why
// not ("The character "ß" cannot be used in the recipe name: ...") and gives nothing.
// `what` names the box for the message ("the recipe name").
std::optional<std::string> StorableText(QWidget* parent, const QString& text, TextUse use, const QString& what);

// The answers the data owner offers for a data file another program changed since it
// was read: take the file on disk as read (the write then runs again over it), or
// read it again (the refused result comes back with what the reading found).
struct ChangedFileChoices {
    QString fileName;
    std::function<void()> writeOver;
    std::function<StoreResult(StoreResult)> readAgain;
};

// Runs a write of a data file. When it is refused because another program changed
// the file, asks the user: Yes writes over it (the write runs again), No keeps the
// file on disk and reads it again; the result says how it ended.
StoreResult WriteAskingOnChange(QWidget* parent, const ChangedFileChoices& choices,
                                const std::function<StoreResult()>& write);

}  // namespace quillamet::platform
