/*
 * Searches a unit's refused mails for one numbered above a mark the caller noted earlier, so that
 * older refusals do not count.
 */
#include "data/UnitReplyCounts.h"

#include <algorithm>

bool UnitReplyCounts::RefusedIsduSince(uint32_t since, const RefusedIsduRequest& request) const {
    return std::any_of(refusedMails.begin(), refusedMails.end(), [&](const RefusedMail& mail) {
        // The isdu test comes first because a mail without those details has no fields to compare.
        return mail.number > since && mail.isdu && mail.isdu->port == request.port &&
               mail.isdu->write == request.write && mail.isdu->index == request.index &&
               mail.isdu->subindex == request.subindex;
    });
}

bool UnitReplyCounts::RefusedKindSince(uint32_t since, UnitMailKind kind) const {
    return std::any_of(refusedMails.begin(), refusedMails.end(),
                       [&](const RefusedMail& mail) { return mail.number > since && mail.kind == kind; });
}
