#pragma once
// The document of the single-document program: one pointer that the parts
// of the program hand along, and nothing else.

class CKel_MapperDoc {
 public:
  virtual ~CKel_MapperDoc() = default;
  virtual void* GetData() const { return m_data; }
  virtual void SetData(void* data) { m_data = data; }
  bool OnNewDocument() { return true; }

 private:
  void* m_data = nullptr;  // not owned
};
