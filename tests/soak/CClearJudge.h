#pragma once

#include <QString>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CFaultSpans.h"

// The clears the soak's user makes on a unit's current-status page ("Reset Off_On cycle", the
// data-storage clear), judged by the station's own record of the clears it received and refused
// (tests/sim), on the soak's clock in seconds:
//  - each clear the station refused is told within a bound after the refusal (or, when the link
//    ended meanwhile, within a bound after the end), in a box naming the unit and the refused
//    clear, whether the unit's window is shown or closed and however many of its clears are in
//    flight: each box is paired with the latest refusal of its unit and kind not told yet;
//  - a refusal is told once: a box with no refusal of its unit and kind left to tell is told twice.
// Each clear the soak makes is one mail (every point, or the ports chosen), so a refused mail is a
// refused clear; two clears alike confirmed before the first could leave go as one mail, refused
// once and told once. A refusal whose reply a fault may have kept from the program, and the clears of a
// station whose units changed or that was killed meanwhile, are not judged.
class CClearJudge {
public:
    enum class Kind { OnCounts, DataStorage };
    // A clear the station received, its unit named by its place.
    struct Received {
        int unit = 0;
        Kind kind = Kind::OnCounts;
        double at = 0;
        bool refused = false;
        // The serial line's CNT, which a resend of the mail repeats; empty over the web.
        std::string cnt;
    };
    // What a box tells as refused.
    struct Told {
        int unit = 0;
        Kind kind = Kind::OnCounts;
    };

    // A fault kept or spoiled the station's replies.
    void NoteReplyFault(double now);
    // A request may leave the program and never be answered by the station: a login asked.
    void NoteLoginAsked(double now);
    // The units changed or the station was killed.
    void NoteDisturbed(double now);
    void NoteLinkEnded(double now);
    void NoteBox(const QString& text, double now);
    // Judges the refusals and boxes that have settled by now (every one at the end).
    std::vector<std::string> Judge(const std::vector<Received>& record, double now, bool atEnd);
    int RefusalsJudged() const { return m_nRefusalsJudged; }

    // The unit and the clear a box tells as refused; nothing for another box.
    static std::optional<Told> RefusalTold(const QString& text);

private:
    struct Box {
        Told told;
        double at = 0;
        // The refusal it tells, by its place in the record; none yet.
        std::optional<size_t> refusal;
        bool judged = false;
    };
    // Pairs each box with the latest refusal of its unit and kind before it that no box told yet and
    // whose time to be told is not long past.
    void PairBoxes(const std::vector<Received>& record);
    double Deadline(double refusedAt) const;
    bool DisturbedBetween(double from, double to) const;
    // Another copy of the refused mail, a resend, was taken: the clear was made after all, and the
    // program, which keeps the first answer it reads, may tell it either way.
    static bool TakenByAnotherCopy(const std::vector<Received>& record, size_t refused);
    std::string JudgeRefusal(const std::vector<Received>& record, size_t index, double now, bool atEnd);
    std::string JudgeBox(Box& box) const;
    // What the station received of a unit's clears of a kind, and the boxes that told them.
    std::string History(int unit, Kind kind) const;
    static std::string Name(Kind kind);

    std::vector<Box> m_boxes;
    std::vector<Received> m_lastRecord;
    std::set<size_t> m_judgedRefusals;
    CFaultSpans m_replyFaults;
    CFaultSpans m_logins;
    std::vector<double> m_disturbances;
    std::vector<double> m_linkEnds;
    int m_nRefusalsJudged = 0;
};
