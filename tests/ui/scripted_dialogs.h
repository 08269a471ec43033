/*
 * Stands in for the user in window tests: a test queues answers beforehand, and the window gets
 * them through the UserDialogs interface without a dialog being shown. Each question takes one
 * answer from the front of its own queue. When the queue is empty it gets a fallback, which is the
 * cautious choice except in confirm, where it is to go on. Several methods also record what they
 * were called with, so a test can check what the user would have seen.
 */
#pragma once
// File dialogs and messages answered from a script, for window tests.

#include "ui/user_dialogs.h"

#include <QDateTime>
#include <QStringList>

#include <deque>

namespace mokorin::test {

// Parent widgets are ignored and no event loop runs, so a question returns at once. Answers left
// over stay queued for the next question of their kind, and the records grow until the test clears
// them.
class ScriptedDialogs : public ui::UserDialogs {
  public:
    // A null QString answers as a cancel.
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QString> savePictureAnswers;
    // The filter index of each openFile call in order, kept for cancelled calls too.
    std::vector<int> openFilters;
    // The path each saveFile call proposed, recorded before the answer is looked up.
    std::vector<QString> saveInitialPaths;
    // Texts passed to showError, which needs no answer; an empty list means that no error was
    // shown.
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
    std::deque<QString> graphPictureAnswers;
    QStringList graphPictureNames; // the name each proposed
    std::optional<QString> saveGraphPicture(QWidget*, const QString& initialName) override {
        graphPictureNames << initialName;
        return next(graphPictureAnswers);
    }
    // Unscripted, or nothing: a cancel.
    std::deque<std::optional<ui::GifChoice>> gifAnswers;
    QStringList gifInitialNames;
    std::optional<ui::GifChoice> askGifExport(QWidget*, const QString& initialName) override {
        gifInitialNames << initialName;
        // The fallback is spelled out as an optional because take deduces T from both arguments,
        // and a bare std::nullopt would not match the queue's type.
        return take(gifAnswers, std::optional<ui::GifChoice>());
    }
    // The catalogue's question: each offer kept; unscripted, a cancel.
    std::deque<std::optional<ui::CatalogueRequest>> catalogueAnswers;
    std::vector<ui::CatalogueOffer> catalogueOffers;
    std::optional<ui::CatalogueRequest> askCatalogue(QWidget*,
                                                     const ui::CatalogueOffer& offer) override {
        catalogueOffers.push_back(offer);
        return take(catalogueAnswers, std::optional<ui::CatalogueRequest>());
    }
    // 0 answers as a cancel.
    std::deque<int> petNumberAnswers;
    // The limits passed in are not checked: a queued 5 comes back as 5 whatever the range, and a
    // queued 0 as no number.
    std::optional<int> askPetNumber(QWidget*, const QString&, int, int) override {
        if (petNumberAnswers.empty())
            return std::nullopt;
        const int a = petNumberAnswers.front();
        petNumberAnswers.pop_front();
        return a == 0 ? std::nullopt : std::optional<int>(a);
    }

    // Unscripted questions answer キャンセル: nothing is dropped by a test
    // that did not mean to.
    // Answers to chooseEntry: an entry's index, or -1 for キャンセル.
    std::deque<int> entryAnswers;
    // The entries each question listed, so a test can check both their texts and their order.
    std::vector<QStringList> entryLists;
    std::optional<int> chooseEntry(QWidget*, const QString&, const QString&,
                                   const QStringList& entries, int) override {
        entryLists.push_back(entries);
        // An unscripted question becomes -1 and so a cancel. Other indexes are passed on without a
        // check against the number of entries.
        const int answer = take(entryAnswers, -1);
        return answer >= 0 ? std::optional<int>(answer) : std::nullopt;
    }
    // Unlike the other questions, this one agrees when nothing is queued; a test of the refusal
    // has to queue false.
    std::deque<bool> confirmAnswers; // unscripted: go on
    QStringList questions;
    bool confirm(QWidget*, const QString& question, const QString&) override {
        questions << question;
        return take(confirmAnswers, true);
    }
    // Unscripted, or nothing: a cancel.
    std::deque<std::optional<ui::PetPasteChoice>> petPasteAnswers;
    // Counts the questions, the cancelled ones included.
    int petPastePrompts = 0;
    std::optional<ui::PetPasteChoice> askPetPaste(QWidget*, int, int, int) override {
        ++petPastePrompts;
        return take(petPasteAnswers, std::optional<ui::PetPasteChoice>());
    }
    std::deque<ui::SaveChoice> saveChoices;
    QStringList savePrompts; // the name each 「変更を保存しますか?」 showed
    ui::SaveChoice askSaveChanges(QWidget*, const QString& name) override {
        savePrompts << name;
        return take(saveChoices, ui::SaveChoice::Cancel);
    }
    // true drops the drawing; with nothing queued the answer is false and the drawing is kept.
    std::deque<bool> discardDrawing;
    int discardPrompts = 0;
    bool askDiscardDrawing(QWidget*) override {
        ++discardPrompts;
        return take(discardDrawing, false);
    }
    std::deque<ui::RecoveryChoice> recoveryChoices;
    QStringList recoveryPrompts;
    // Grows in step with recoveryPrompts, but clearing one does not clear the other, so their
    // indexes match only while both are left alone.
    std::vector<QDateTime> recoveryTimes;
    ui::RecoveryChoice askRestore(QWidget*, const QString& name,
                                  const QDateTime& changed) override {
        recoveryPrompts << name;
        recoveryTimes.push_back(changed);
        return take(recoveryChoices, ui::RecoveryChoice::Later);
    }

  private:
    // Takes the front answer, or `otherwise` when none is left. The answer is copied out first
    // because pop_front destroys the element.
    template <typename T> static T take(std::deque<T>& answers, T otherwise) {
        if (answers.empty())
            return otherwise;
        const T a = answers.front();
        answers.pop_front();
        return a;
    }
    // Like take, but turns a null QString into a cancel. An empty string that is not null passes
    // through as an answer.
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
