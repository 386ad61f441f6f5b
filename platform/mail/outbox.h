// The outbox: the program's way to hand an e-mail to the user's mail
// program. Each message is written as an .eml file (eml_composer.h) under a
// new, unique name in the outbox folder and then opened through the
// launcher, so the mail program shows it as a draft for the user to review
// and send.
//
// A message is all or nothing: every attachment is read before anything is
// written; the file is written beside its final name and renamed into place
// only when complete (ReplacingFileWriter); and when the launcher cannot
// open it, the file is removed again. A failure leaves the outbox as it
// was.
//
// The launcher must outlive the outbox. One thread uses an outbox at a
// time.
#pragma once

#include "platform/base/exception.h"
#include "platform/launcher/launcher.h"
#include "platform/mail/mail_message.h"

#include <chrono>
#include <functional>
#include <string>

namespace platform::mail {

// A message that could not be handed to the mail program.
class EMailError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class Outbox {
public:
    // `folder` must exist when a message is sent.
    Outbox(std::string folder, platform::launcher::Launcher& launcher);

    const std::string& Folder() const noexcept { return folder_; }

    // Writes `message` to a new file "Message-<date>-<time>-<random>.eml"
    // in the folder, opens it with the launcher and answers its full path.
    // Raises EMailError, leaving the folder unchanged:
    //   "Cannot attach \"<path>\" to the message. <reason>"
    //   "Cannot write the message to the outbox \"<folder>\". <reason>"
    //   "The mail program could not open the message \"<file>\". <reason>"
    //   and for an address holding a line break the composer's message.
    std::string Send(const MailMessage& message);

    // The time written as the message's date; the system clock unless
    // replaced (tests).
    void SetClock(std::function<std::chrono::system_clock::time_point()> clock) { clock_ = std::move(clock); }

private:
    std::string UniqueFileName(std::chrono::system_clock::time_point now) const;

    std::string folder_;
    platform::launcher::Launcher& launcher_;
    std::function<std::chrono::system_clock::time_point()> clock_;
};

} // namespace platform::mail
