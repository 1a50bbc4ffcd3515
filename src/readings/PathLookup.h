#pragma once
// What the file system says about the paths a scan meets. Answers are remembered for
// as long as the object lives (one scan, where thousands of values name the same few
// programs); what it remembers is bounded.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace zarnex {

enum class PathState {
    Exists,  // a file or folder, whatever its attributes
    Missing, // no such file, no such path
    Unknown, // any other answer: an invalid name, a pattern, drive not ready, access denied
};

class PathLookup {
public:
    [[nodiscard]] PathState StateOf(std::string_view sPath);
    // True when the path names an existing file (not a folder).
    [[nodiscard]] bool IsFile(std::string_view sPath);
    // True when the path ("X:\...") lies on a local fixed drive that is there now.
    // Removable, optical, network and RAM drives, and letters no drive has, are not:
    // what lies there cannot be seen.
    [[nodiscard]] bool OnLocalFixedDrive(std::string_view sPath);

    // The missing file or folder a judgement finds in a text, or nothing. The texts
    // that name nothing are remembered like the paths: thousands of values hold the same
    // few ("C:\Windows\System32\mscoree.dll" serves a thousand classes). A text naming
    // a missing file is most often one value's own, and is judged each time. `question`
    // names the judgement and all else its answer depends on; `judge` finds the answer.
    // The answer may be anything that tests false for "nothing" (an optional, a bool).
    template <typename Judge>
    [[nodiscard]] auto Judged(std::string_view question, std::string_view text, Judge judge) -> decltype(judge())
    {
        if (judgements_.find(JudgementKey(question, text)) != judgements_.end())
            return {};
        auto answer = judge();
        if (answer || !remembersJudgements_)
            return answer;
        if (judgements_.size() >= kRememberedJudgements)
            judgements_.clear();
        judgements_.emplace(JudgementKey(question, text));
        return answer;
    }

    // Whether the texts judged are remembered: a scan's walk meets the same few texts
    // again and again; what follows it asks of its rows' texts, each most often a row's
    // own, which would only fill the memory. Turned off, what it remembered goes.
    void RemembersJudgements(bool remembers) noexcept
    {
        remembersJudgements_ = remembers;
        if (!remembers)
            judgements_ = {};
    }

    // Forgets what it learnt of files and folders (one may have appeared since), and
    // what it judged by them; keeps what it learnt of drives, which a removal asks of
    // every entry.
    void ForgetPaths() noexcept
    {
        answers_.clear();
        notFolders_.clear();
        judgements_.clear();
    }

private:
    static constexpr size_t kRememberedJudgements = 20000;
    const std::string& JudgementKey(std::string_view question, std::string_view text)
    {
        return key_.assign(question).append(1, '\x1f').append(text); // no question holds the separator
    }

    struct Answer {
        PathState state;
        bool folder;
    };
    const Answer& Find(std::string_view sPath);

    // Looked up by view: a path already known costs no copy.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const noexcept { return std::hash<std::string_view>{}(path); }
    };
    std::unordered_map<std::string, Answer, Hash, std::equal_to<>> answers_;
    std::unordered_set<std::string, Hash, std::equal_to<>> notFolders_; // paths no folder is at: nothing lies in them
    std::unordered_set<std::string> judgements_; // the texts that named nothing missing, by question
    std::string key_; // the last judgement's, its room kept
    bool remembersJudgements_ = true;
    std::array<signed char, 26> fixedDrives_{}; // by letter: 0 not asked yet, 1 fixed, -1 not
};

} // namespace zarnex
