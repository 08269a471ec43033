#pragma once
// File dialogs and messages answered from a script, for window tests.

#include "ui/user_dialogs.h"

#include <QStringList>

#include <deque>

namespace mokorin::test {

class ScriptedDialogs : public ui::UserDialogs {
  public:
    // A null QString answers as a cancel.
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QString> savePictureAnswers;
    std::vector<int> openFilters;
    std::vector<QString> saveInitialPaths;
    QStringList errors;

    std::optional<QString> openFile(QWidget*, int filterIndex) override {
        openFilters.push_back(filterIndex);
        return next(openAnswers);
    }
    std::optional<QString> saveFile(QWidget*, int, const QString& initialPath) override {
        saveInitialPaths.push_back(initialPath);
        return next(saveAnswers);
    }
    void showError(QWidget*, const QString& text) override { errors << text; }
    std::optional<QString> savePicture(QWidget*, const QString&) override {
        return next(savePictureAnswers);
    }
    // 0 answers as a cancel.
    std::deque<int> petNumberAnswers;
    std::optional<int> askPetNumber(QWidget*, const QString&, int, int) override {
        if (petNumberAnswers.empty())
            return std::nullopt;
        const int a = petNumberAnswers.front();
        petNumberAnswers.pop_front();
        return a == 0 ? std::nullopt : std::optional<int>(a);
    }

  private:
    static std::optional<QString> next(std::deque<QString>& answers) {
        if (answers.empty())
            return std::nullopt; // an unscripted dialog is a cancel
        const QString a = answers.front();
        answers.pop_front();
        if (a.isNull())
            return std::nullopt;
        return a;
    }
};

} // namespace mokorin::test
