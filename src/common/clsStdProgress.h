#pragma once
// The two progress labels of a long-running window: lblBack, the outlined back of the
// indicator, and lblFace, its coloured face.
class QWidget;

namespace bio {

class clsStdProgress {
public:
    // Shows runningForm's lblFace, then its lblBack. The face keeps its own width whatever
    // iValue is. Throws Failure when the window lacks either label.
    void SetProgress(QWidget* runningForm, int iValue);

    int iMax() const { return iMax_; }
    void setIMax(int value) { iMax_ = value; }

private:
    int iMax_ = 0;
};

} // namespace bio
