#pragma once

class EditorContext;

// One family of the main window's controls and what they do. Every editor follows one pattern:
// Attach() puts its handlers on the form's named controls (once, after the form is built), and
// ShowImage() moves its controls to the model's image with UiUpdating set, sending nothing.
class Editor {
public:
    explicit Editor(EditorContext& context) : m_context(context) {}
    virtual ~Editor() = default;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    virtual void Attach() {}
    virtual void ShowImage() {}

protected:
    EditorContext& Context() const { return m_context; }

private:
    EditorContext& m_context;
};
