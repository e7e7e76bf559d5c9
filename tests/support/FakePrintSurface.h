// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PrintSurface.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kestrin::test {

// A print surface that records what reached it: each document with its lines, the font it was
// given, whether it was ended or abandoned. It can be told to fail at a given line.
class FakePrintSurface : public PrintSurface {
public:
    struct Document {
        QStringList lines;
        bool ended = false;
        bool abandoned = false;
    };

    QString setFont(const FontSetting& f) override {
        ++setFontCalls;
        font = f;
        return failSetFont;
    }
    QString printLine(const QString& text) override {
        ++linesPrinted;
        if (failAtLine > 0 && linesPrinted == failAtLine)
            return failText;
        if (!open) {
            documents.push_back({});
            open = true;
        }
        documents.back().lines << text;
        if (onLine)
            onLine(linesPrinted);
        return QString();
    }
    QString endDocument() override {
        ++endCalls;
        if (open)
            documents.back().ended = true;
        open = false;
        return failEnd;
    }
    void abandon() override {
        abandoned = true;
        if (open)
            documents.back().abandoned = true;
        open = false;
    }
    QString finish() override {
        ++finishCalls;
        return failFinish;
    }

    // Every line of every document, in order.
    QStringList allLines() const {
        QStringList out;
        for (const Document& d : documents)
            out << d.lines;
        return out;
    }

    std::vector<Document> documents;
    FontSetting font;
    int setFontCalls = 0;
    int linesPrinted = 0; // calls of printLine, failed ones included
    int endCalls = 0;
    int finishCalls = 0;
    bool open = false;
    bool abandoned = false;
    int failAtLine = 0; // the n-th call of printLine fails with failText
    QString failText = QStringLiteral("プリンタが応答しません。");
    QString failSetFont;
    QString failEnd;
    QString failFinish;
    std::function<void(int)> onLine; // after each printed line, with its number
};

} // namespace kestrin::test
